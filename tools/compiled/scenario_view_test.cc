/*
 * Checks the scenario view against hand-built parameters and cells: how an entry's use is chosen,
 * which stations are listed, how a cell index becomes metres and profile values, and how slowdowns
 * and element counts come from a cell array.
 */
#include "tools/compiled/scenario_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenario {
namespace {

/// An entry and the use it must be given.
struct CasoVoce {
  const char* nome;
  int voce;
  Parametro parametro;
  UsoVoce uso;
};

Parametro con_nome(const char* nome) {
  Parametro p;
  p.nome = nome;
  return p;
}

// The area spans 250 m on each side of the position, so a station at 5000 covers 4750 to 5250.
Parametro stazione(const char* nome, std::int32_t posizione) {
  Parametro p = con_nome(nome);
  p.posizione = posizione;
  p.inizio = posizione - 250;
  p.fine = posizione + 250;
  return p;
}

TEST(UsoVoce, StationsCarryNumbersSignBoardsOnlyTheirText) {
  Parametro solo_orario;
  solo_orario.orario = 3600;
  // Within entries 1 to 80 the content decides, not the entry: any number, even a time alone,
  // makes a station, and text alone makes a sign board at either end. Entry 0 stays unused
  // whatever it holds.
  const CasoVoce casi[] = {
      {"station", 1, stazione("PIANO", 1000), UsoVoce::stazione},
      {"station at the top", 80, stazione("COLLE", 11000), UsoVoce::stazione},
      {"station without a name", 3, stazione("", 1000), UsoVoce::stazione},
      {"a number alone", 4, solo_orario, UsoVoce::stazione},
      {"board text", 80, con_nome("(ponte)(fiume)"), UsoVoce::cartello},
      {"board text low down", 2, con_nome("(PL km)(3+000)"), UsoVoce::cartello},
      {"nothing", 40, Parametro{}, UsoVoce::vuota},
      {"entry 0", 0, stazione("X", 1000), UsoVoce::inutilizzata},
      {"chainage", voce::progressiva_due, Parametro{}, UsoVoce::progressiva},
      {"train", voce::treno, Parametro{}, UsoVoce::treno},
      {"route", voce::percorso, con_nome("R"), UsoVoce::percorso},
      {"train number", voce::ripetizione, con_nome("1"), UsoVoce::numero_treno},
  };
  for (const CasoVoce& caso : casi) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(uso_voce(caso.voce, caso.parametro), caso.uso);
  }
  EXPECT_STREQ(nome_uso(UsoVoce::cartello), "sign board");
  EXPECT_TRUE(parametro_vuoto(Parametro{}));
  EXPECT_FALSE(parametro_vuoto(con_nome("x")));
}

TEST(StazioniDi, EntryOrderWithNameAndTime) {
  Parametri p;
  p[1] = stazione("A", 1000);
  // 8 h 20 min is 30000 seconds, kept as stored.
  p[1].orario = 8 * 3600 + 20 * 60;
  p[2] = stazione("B", 5000);
  p[80] = con_nome("(board)");
  // Entry 84's end gives the route length.
  p[voce::treno].fine = 6000;
  const std::vector<Stazione> st = stazioni_di(p);
  ASSERT_EQ(st.size(), 2u);
  EXPECT_EQ(st[0].voce, 1);
  EXPECT_EQ(st[0].nome, "A");
  EXPECT_EQ(st[0].orario, 30000);
  EXPECT_EQ(st[1].inizio, 4750);
  EXPECT_EQ(st[1].fine, 5250);
  EXPECT_EQ(lunghezza_percorso(p), 6000);
}

TEST(Celle, MetresAndProfileValues) {
  // An element at position p stands in cell p / 50 + 1; profile values hold
  // from the start of their cell.
  EXPECT_EQ(metri_elemento(1349), 67400);
  // Metres are (cell - 1) × 50, so cell 0 gives -50 and cell 1349 gives 67400.
  EXPECT_EQ(metri_elemento(0), -50);
  EXPECT_EQ(inizio_cella(30), 1500);
  Cella c;
  c.velocita = 27;
  c.pendenza = 95;
  // Speed steps of 5 km/h give 135 for 27, and a stored 95 reads as -5 per mille.
  EXPECT_EQ(velocita_kmh(c), 135);
  EXPECT_EQ(pendenza_per_mille(c), -5);
}

TEST(Celle, SlowdownsPairEachStartWithTheNextEnd) {
  std::vector<Cella> celle(12);
  // The end in cell 2 has no start before it and the start in cell 8 has no end after it, so only
  // cells 3 and 6 pair: (3 - 1) × 50 = 100 to (6 - 1) × 50 = 250 m.
  celle[2].tipo = tipo_cella::fine_rallentamento;  // an end without a start
  celle[3].tipo = tipo_cella::inizio_rallentamento;
  celle[3].dato1 = 60;
  celle[6].tipo = tipo_cella::fine_rallentamento;
  celle[8].tipo = tipo_cella::inizio_rallentamento;  // a start without an end
  celle[9].tipo = tipo_cella::segnale;
  celle[10].tipo = tipo_cella::codice;
  celle[11].tipo = tipo_cella::codice_senza_valore;
  const std::vector<Rallentamento> r = rallentamenti_di(celle);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].da, 100);
  EXPECT_EQ(r[0].a, 250);
  EXPECT_EQ(r[0].velocita, 60);
  const ConteggioElementi n = conta_elementi(celle);
  // Both starts count, paired or not, and both kinds of code cell.
  EXPECT_EQ(n.rallentamenti, 2);
  EXPECT_EQ(n.segnali, 1);
  EXPECT_EQ(n.codici, 2);
  EXPECT_EQ(n.cartelli, 0);
}

}  // namespace
}  // namespace scenario
