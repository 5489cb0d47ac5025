// The rules of the closing preparations that need no database: validation
// lines of both screens, the tab of a line's control, which kinds a
// periodicity needs and the classification rule of prepared accounts.

#include "period_end/PreparacaoEncerramentoRegras.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "period_end/ZORV_TENCEXE_PREP_CONTAS_PPLTDBMGR.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Feeds literal options, control names and account lists to the rule functions and compares what
// comes back, so no test here opens a database. Both validators return a list of lines, each
// pairing a message with the control it concerns, and those control names are what the tab lookup
// takes. The two texts below are shared: the period validator puts the period's name before them,
// the political-parties one uses them bare. The tests keep no state between them and can run in
// any order.
const QString kContaHist = QStringLiteral("Deve ser informada a conta e o histórico");
const QString kTransf =
    QStringLiteral("Devem ser informadas as contas contábeis e os históricos de transferência e patrimônio líquido");

// Zero means not informed, and the defaults switch the transfer off. The last three numbers are
// profit account, loss account and transfer history, so opcoes(404, 1, true, 402, 0, 2) is a
// transfer that lacks only its loss account.
OpcoesPreparacaoEnc opcoes(int conta, int hist, bool transf = false, int lucro = 0, int prejuizo = 0, int histPL = 0)
{
    OpcoesPreparacaoEnc o;
    o.Conta = conta;
    o.Historico = hist;
    o.Transferencia = transf;
    o.Lucro = lucro;
    o.Prejuizo = prejuizo;
    o.HistoricoTrans = histPL;
    return o;
}

TEST(PreparacaoEncRegras, ValidacaoDoPeriodoNomeiaPeriodoEControle)
{
    struct Caso {
        int tipo;
        OpcoesPreparacaoEnc o;
        QList<LinhaValidacaoPrep> esperado;
    };
    // A half-filled pair is reported on the account's control whichever half is missing. With the
    // transfer on, the period no longer counts as empty: kind 4 has all three transfer fields but
    // no account or history, and still gets the transfer line.
    const Caso casos[] = {
        // An empty period is allowed: not every periodicity is used.
        {0, opcoes(0, 0), {}},
        {2, opcoes(404, 0), {{QStringLiteral("T2: ") + kContaHist, QStringLiteral("edT2Conta")}}},
        {5, opcoes(0, 1), {{QStringLiteral("Mensal: ") + kContaHist, QStringLiteral("edMensalConta")}}},
        {1, opcoes(404, 1, true, 402, 403, 2), {}},
        // The transfer needs each of its accounts and its history.
        {3, opcoes(404, 1, true, 0, 403, 2), {{QStringLiteral("T3: ") + kTransf, QStringLiteral("edT3Lucro")}}},
        {3, opcoes(404, 1, true, 402, 0, 2), {{QStringLiteral("T3: ") + kTransf, QStringLiteral("edT3Lucro")}}},
        {3, opcoes(404, 1, true, 402, 403, 0), {{QStringLiteral("T3: ") + kTransf, QStringLiteral("edT3Lucro")}}},
        // ... and the zeroing's own account and history: both lines.
        {0,
         opcoes(404, 0, true, 402, 403, 2),
         {{QStringLiteral("Anual: ") + kContaHist, QStringLiteral("edAnualConta")},
          {QStringLiteral("Anual: ") + kTransf, QStringLiteral("edAnualLucro")}}},
        {4, opcoes(0, 0, true, 402, 403, 2), {{QStringLiteral("T4: ") + kTransf, QStringLiteral("edT4Lucro")}}},
    };
    // Whole lists are compared, so an extra line or another order fails too.
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaPeriodoPreparacao(c.tipo, c.o), c.esperado) << "tipo " << c.tipo;
}

// The second argument is how many accounts are ticked. An empty account and history pair is a
// finding here, while the period validator lets it pass.
TEST(PreparacaoEncRegras, ValidacaoDoPartidoExigeContaHistoricoEContas)
{
    EXPECT_TRUE(ValidaPreparacaoPartido(opcoes(404, 1), 1).isEmpty());
    EXPECT_EQ(ValidaPreparacaoPartido(opcoes(404, 0), 1),
              (QList<LinhaValidacaoPrep>{{kContaHist, QStringLiteral("edCODTPLA")}}));
    EXPECT_EQ(ValidaPreparacaoPartido(opcoes(404, 1, true, 402, 0, 2), 2),
              (QList<LinhaValidacaoPrep>{{kTransf, QStringLiteral("edPLCTALUCRO")}}));
    // Every finding at once, in the screen's order.
    EXPECT_EQ(ValidaPreparacaoPartido(opcoes(0, 0, true), 0),
              (QList<LinhaValidacaoPrep>{
                  {kContaHist, QStringLiteral("edCODTPLA")},
                  {kTransf, QStringLiteral("edPLCTALUCRO")},
                  {QStringLiteral("Pelo menos uma conta para encerramento deve ser selecionada"),
                   QStringLiteral("lvLista")}}));
}

// The period inside the name picks the tab whatever the prefix, as edT2Conta and ckMensalPL show;
// the annual controls sit on the general data tab.
TEST(PreparacaoEncRegras, AbaDoControle)
{
    EXPECT_EQ(AbaDoControlePreparacao(QStringLiteral("edAnualConta")), QStringLiteral("tsDadosGerais"));
    EXPECT_EQ(AbaDoControlePreparacao(QStringLiteral("edT2Conta")), QStringLiteral("tsT2"));
    EXPECT_EQ(AbaDoControlePreparacao(QStringLiteral("edT4Lucro")), QStringLiteral("tsT4"));
    EXPECT_EQ(AbaDoControlePreparacao(QStringLiteral("ckMensalPL")), QStringLiteral("tsMensal"));
    // A control of no period gives an empty name. QString() equals any empty string, so callers
    // should test for emptiness.
    EXPECT_EQ(AbaDoControlePreparacao(QStringLiteral("edCODPLANOONLINE")), QString());
}

TEST(PreparacaoEncRegras, TiposDaPeriodicidade)
{
    EXPECT_EQ(TiposDaPeriodicidade(PeriodicidadeAnual), QList<int>{0});
    EXPECT_EQ(TiposDaPeriodicidade(PeriodicidadeTrimestral), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(TiposDaPeriodicidade(PeriodicidadeMensal), QList<int>{5});
    // 0 and 4 lie just outside the known periodicities and need no kind at all.
    EXPECT_TRUE(TiposDaPeriodicidade(0).isEmpty());
    EXPECT_TRUE(TiposDaPeriodicidade(4).isEmpty());
    // The position in this list is the kind: 0 is Anual, 2 is T2, 5 is Mensal. Reordering it would
    // rename stored kinds.
    EXPECT_EQ(C_PERIODOS_ENC(), (QStringList{QStringLiteral("Anual"), QStringLiteral("T1"), QStringLiteral("T2"),
                                             QStringLiteral("T3"), QStringLiteral("T4"), QStringLiteral("Mensal")}));
    EXPECT_EQ(TextoTipoPreparacaoPartido(2), QStringLiteral("2º trimestre"));
    EXPECT_EQ(TextoTipoPreparacaoPartido(5), QString());
}

TEST(PreparacaoEncRegras, ContaPreparadaPorSiOuPorContaAbaixo)
{
    // Preparation 11 closes 3.1 (102); preparation 12 closes 4.1.01 (203).
    const QList<ContaPreparadaPartido> prep{{11, 102, QStringLiteral("3.1")}, {12, 203, QStringLiteral("4.1.01")}};
    struct Caso {
        int conta;
        const char *cls;
        bool preparada;
        // Preparation 11's own accounts do not count against it: 3.1 is prepared, yet not in
        // another one.
        bool outraQue11; // while preparation 11 is on screen
        // Key 0 leaves no preparation out, so this column equals preparada in each row.
        bool outraNenhuma; // while none is
    };
    const Caso casos[] = {
        {102, "3.1", true, false, true},     // its own code
        {101, "3", true, false, true},       // an account below it is prepared
        {201, "4", true, true, true},        // below it, by preparation 12
        {202, "4.1", true, true, true},
        {104, "3.2", false, false, false},
        {110, "3.10", false, false, false},  // "3.1" is not below "3.10", nor "3.10" below "3.1"
        {301, "5", false, false, false},
    };
    for (const Caso &c : casos) {
        const QString cls = QString::fromLatin1(c.cls);
        EXPECT_EQ(ContaJaPreparada(prep, c.conta, cls), c.preparada) << c.cls;
        EXPECT_EQ(ContaPreparadaEmOutra(prep, c.conta, cls, 11), c.outraQue11) << c.cls;
        EXPECT_EQ(ContaPreparadaEmOutra(prep, c.conta, cls, 0), c.outraNenhuma) << c.cls;
    }
    // The inner classification comes first, the outer second. The match ends at a dot, which keeps
    // 3.10 out of 3.1, and an empty outer classification holds nothing.
    EXPECT_TRUE(TContasPlanosMGR::ClassificacaoDentroDe(QStringLiteral("3.1.01"), QStringLiteral("3.1")));
    EXPECT_FALSE(TContasPlanosMGR::ClassificacaoDentroDe(QStringLiteral("3.10"), QStringLiteral("3.1")));
    EXPECT_FALSE(TContasPlanosMGR::ClassificacaoDentroDe(QStringLiteral("3"), QString()));
}

} // namespace
} // namespace zorv
