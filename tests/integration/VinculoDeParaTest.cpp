// Linking a chart mapping: the automatic matching as a table of cases (no
// widget, no database), the linking queries and link writes of the mapping
// manager, creating the target chart from the mapping (all accounts or
// none), and the linking screen driven headless: the tree by classification
// and by group, a manual link through "Código futuro" with its audit record,
// the quick filter, the automatic run and the closing question.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "integration/TZORV_CONF_DE_PARA_PLANO_CONTASMGR.h"
#include "integration/uPreparacaoDeParaPlanoContasTreeView.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/migracao/ClassificacaoSemZeros.h"
#include "platform/migracao/CriaPlanoDePara.h"
#include "platform/migracao/VinculoAutomaticoDePara.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace zorv::test {
namespace {

// --- the matching, without database ---------------------------------------------------

TDestinoVinculoDePara vdDestino(int codigo, const char *classificacao, const char *nome, const char *apelido = "",
                              const char *formula = "")
{
    // The braces fill the target by position: code, classification, name, alias, formula. No
    // comparison key is passed for a target, while vdLinha computes one for its source row.
    return {codigo, QString::fromUtf8(classificacao), QString::fromUtf8(nome), QString::fromUtf8(apelido),
            QString::fromUtf8(formula)};
}

// Builds a source row for the matcher. By default the row has kind 1, the one the matching links,
// an empty alias and no current target; passing atual marks it as already linked, which is what
// makes a run ask a question.
TLinhaVinculoDePara vdLinha(int codigo, const char *classificacao, const char *nome, int tipo = 1,
                          const char *apelido = "", std::optional<int> atual = std::nullopt)
{
    TLinhaVinculoDePara l;
    l.codigo = codigo;
    l.classificacao = QString::fromUtf8(classificacao);
    // The key drops the padding zeros of each segment, so "01.001" and "1.01" both become "1.1".
    // Without it a padded source would not meet an unpadded target.
    l.chave = ClassificacaoSemZeros(l.classificacao);
    l.nome = QString::fromUtf8(nome);
    l.apelido = QString::fromUtf8(apelido);
    l.tipo = tipo;
    l.destinoAtual = atual;
    return l;
}

// The target chart of the matching cases: padded and unpadded
// classifications, an alias, a formula account and two accounts with the
// same key and name (the first wins).
std::vector<TDestinoVinculoDePara> vdDestinosPadrao()
{
    // The expected results of the cases refer to these codes. 14 and 15 share the key "2.1" and
    // the name, so their order in the list decides the winner.
    return {vdDestino(11, "1.01", "CAIXA GERAL"),
            vdDestino(12, "1.02", "Bancos conta movimento", "BANCOS"),
            vdDestino(13, "1.03", "Aplicações", "", "[11]+[12]"),
            vdDestino(14, "2.01", "Fornecedores"),
            vdDestino(15, "2.1", "Fornecedores"),
            vdDestino(16, "3.01", "Receita de vendas")};
}

// What one run of the matcher did. A source missing from vinculos was not linked by this run,
// though it may still hold the link it came with.
struct VdExecucao {
    std::map<int, int> vinculos; // source -> target
    QStringList perguntas;
    TResultadoVinculoDePara resultado;
};

// Runs the matcher over the standard targets with scripted answers, recording each question and
// each link instead of showing or storing them. The answers are consumed in order, one per
// question.
VdExecucao vdExecuta(const std::vector<TLinhaVinculoDePara> &linhas, std::vector<int> respostas = {})
{
    TVinculoAutomaticoDePara v;
    v.CarregaDestinos(vdDestinosPadrao());
    VdExecucao e;
    std::size_t proxima = 0;
    e.resultado = v.Executa(
        linhas,
        [&](const QString &texto) {
            e.perguntas << texto;
            // Once the script is used up, further questions get mrCancel, so an unexpected
            // question does not stop the run; it shows up in perguntas, which the tests check.
            return proxima < respostas.size() ? respostas[proxima++] : mrCancel;
        },
        [&](const TLinhaVinculoDePara &l, int d) { e.vinculos[l.codigo] = d; });
    // Catches the opposite slip: a run that asks fewer questions than the case foresaw would
    // otherwise pass with answers nobody requested.
    EXPECT_EQ(proxima, respostas.size()) << "answers left unused";
    return e;
}

// None of these rows has a current target, so the run must finish without a single question; only
// the choice of target is under test here.
TEST(VinculoAutomaticoDePara, CasamentoPorChaveNomeEApelido)
{
    struct Caso {
        const char *descricao;
        TLinhaVinculoDePara linha;
        std::optional<int> esperado;
    };
    // Key and name must agree, ignoring case and outer blanks: "01.001" gives key "1.1", shared
    // with target "1.01", and "Caixa Geral " equals "CAIXA GERAL", hence 11. The alias is the
    // second chance under the same key: "1.2" meets "1.02", the names differ, " bancos" equals
    // "BANCOS", hence 12. Under "1.5" there is no target, so the same alias links nothing.
    const std::vector<Caso> casos{
        {"name with trailing blank and other case, padded key", vdLinha(1, "01.001", "Caixa Geral "), 11},
        {"no name match, alias matches under the same key", vdLinha(2, "1.2", "Banco do Brasil", 1, " bancos"), 12},
        {"alias matches but under another key", vdLinha(3, "1.5", "Banco do Brasil", 1, "BANCOS"), std::nullopt},
        {"no name match and empty alias", vdLinha(4, "1.2", "Banco do Brasil"), std::nullopt},
        {"match holds a formula", vdLinha(5, "1.3", "APLICAÇÕES"), std::nullopt},
        {"synthetic source", vdLinha(6, "1.1", "Caixa geral", 0), std::nullopt},
        {"consolidated source", vdLinha(7, "1.1", "Caixa geral", 2), std::nullopt},
        {"two targets with the key and name: the first", vdLinha(8, "2.001", "FORNECEDORES"), 14},
        {"same name, key differs in a digit", vdLinha(9, "3.1.1", "Receita de vendas"), std::nullopt},
    };
    // All cases go through a single run and are told apart by source code, so a new case needs a
    // code of its own.
    std::vector<TLinhaVinculoDePara> linhas;
    for (const Caso &c : casos)
        linhas.push_back(c.linha);
    const VdExecucao e = vdExecuta(linhas);
    EXPECT_TRUE(e.perguntas.isEmpty()) << e.perguntas.join(QLatin1Char('|')).toStdString();
    int vinculadas = 0;
    for (const Caso &c : casos) {
        const auto it = e.vinculos.find(c.linha.codigo);
        // A source without an entry becomes nullopt, so "not linked" compares directly with the
        // expected value of the case.
        const std::optional<int> obtido = it == e.vinculos.end() ? std::nullopt : std::optional<int>(it->second);
        EXPECT_EQ(obtido, c.esperado) << c.descricao;
        // The total is counted from the expectations, three here (11, 12 and 14), and not from the
        // recorded links, so the matcher's own count is checked independently.
        vinculadas += c.esperado ? 1 : 0;
    }
    EXPECT_EQ(e.resultado.vinculadas, vinculadas);
}

// Rows already linked and the four answers: keep-all keeps every linked row
// and still links the unlinked ones after it; replace-all asks once.
TEST(VinculoAutomaticoDePara, RespostasParaLinhasJaVinculadas)
{
    // Current targets 99, 98 and 97 are not in the target list, so a replaced link cannot be
    // confused with a kept one. Row 2 is named "x" to match by alias alone, and rows 4 and 5 come
    // last to show what happens after the questions. Rows 1 and 4 both match 11: one target may
    // receive several sources.
    const std::vector<TLinhaVinculoDePara> linhas{
        vdLinha(1, "1.1", "Caixa geral", 1, "", 99), vdLinha(2, "1.2", "x", 1, "bancos", 98),
        vdLinha(3, "2.1", "Fornecedores", 1, "", 97), vdLinha(4, "1.01", "CAIXA GERAL"), vdLinha(5, "3.1", "Receita de vendas")};
    struct Caso {
        const char *descricao;
        std::vector<int> respostas;
        std::map<int, int> vinculos;
        int perguntas;
    };
    // Only rows written by the run appear in the expected links. In "yes, no, then keep all", row
    // 1 is replaced by 11, row 2 is kept, row 3 and any later linked row are kept, and rows 4 and
    // 5 link without a question: three questions. mrCancel keeps just the row asked about, so the
    // next linked row asks again, whereas mrNoToAll ends the questions.
    const std::vector<Caso> casos{
        {"keep all at the first", {mrNoToAll}, {{4, 11}, {5, 16}}, 1},
        {"replace all at the first", {mrYesToAll}, {{1, 11}, {2, 12}, {3, 14}, {4, 11}, {5, 16}}, 1},
        {"yes, no, then keep all", {mrYes, mrNo, mrNoToAll}, {{1, 11}, {4, 11}, {5, 16}}, 3},
        {"no, then replace all", {mrNo, mrYesToAll}, {{2, 12}, {3, 14}, {4, 11}, {5, 16}}, 2},
        {"escape counts as keep", {mrCancel, mrCancel, mrCancel}, {{4, 11}, {5, 16}}, 3},
    };
    for (const Caso &c : casos) {
        const VdExecucao e = vdExecuta(linhas, c.respostas);
        EXPECT_EQ(e.vinculos, c.vinculos) << c.descricao;
        EXPECT_EQ(e.perguntas.size(), c.perguntas) << c.descricao;
        // The result counts links made, not rows linked at the end; a kept row does not add to it.
        EXPECT_EQ(e.resultado.vinculadas, int(c.vinculos.size())) << c.descricao;
    }
    // The question names the account by its code and name, not by its classification.
    const VdExecucao e = vdExecuta(linhas, {mrNoToAll});
    EXPECT_EQ(e.perguntas.value(0), QStringLiteral("Foi encontrado uma preparação para a conta 1 - Caixa geral\n\n"
                                                   "Qual ação deve ser tomada nesta situação?"));
}

TEST(VinculoAutomaticoDePara, TextosDoResultado)
{
    // Zero has a sentence of its own instead of a success message with "0 conta(s)".
    EXPECT_EQ(TVinculoAutomaticoDePara::TextoResultado(0), QStringLiteral("Nenhuma conta foi preparada."));
    EXPECT_EQ(TVinculoAutomaticoDePara::TextoResultado(3),
              QStringLiteral("Preparação automática realizada com sucesso! 3 conta(s) preparada(s)."));
    // Key "9.9" has no target, so the run really returns the zero that the first text is for.
    EXPECT_EQ(vdExecuta({vdLinha(1, "9.9", "Nada")}).resultado.vinculadas, 0);
}

// --- with a database -----------------------------------------------------------------------

class VinculoDePara : public DbBackendTest {
protected:
    // The base class goes first because conn() is used right after it. The default connection is
    // set before the data modules are created, so it is in place for whatever they or the managers
    // look up.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        hostGlobals().WP_CODIGOUSUARIO = 7;
        TfrStatusProcesso::SetVisivel(false);
        // The registry outlives a single test. The screen class is registered only if it is not
        // there yet, and m_registrou remembers who did it.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrPreparacaoDeParaPlanoContasTreeView"))) {
            uPreparacaoDeParaPlanoContasTreeView_Initialization();
            m_registrou = true;
        }
    }
    // Undoes SetUp in reverse: the screen class is withdrawn only if this fixture registered it,
    // the data modules go while the default connection is still set, and the base class closes
    // last.
    void TearDown() override
    {
        if (m_registrou)
            uPreparacaoDeParaPlanoContasTreeView_Finalization();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // A source row of chart 2, preparation 1 (key as the engine stores it).
    void origem(int codigo, const QString &classificacao, const QString &nome, int tipo, QVariant grupo = {},
                QVariant relatorio = {}, const QString &apelido = QString(), QVariant para = {})
    {
        // An omitted value becomes a typed integer NULL for the binding. Zero stays a value of its
        // own: group 0 is a real group, while a missing one is what the tests without groups need.
        const auto nulo = [](const QVariant &v) { return v.isValid() ? v : QVariant(QMetaType(QMetaType::Int)); };
        // The columns take the report before the group, the reverse of the helper's parameters, so
        // the bindings must keep that order. BDCTALONNIVEL1 gets the unpadded key, for example
        // "1.1.1" for "01.01.001".
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, BDCODTPLADE, "
                                 "BDCTALONDE, BDNOMCTADE, BDAPECTADE, BDTIPCTADE, BDRELCTADE, BDGRUPOCTADE, "
                                 "BDCTALONNIVEL1, BDCODTPLAPARA) VALUES (2, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {codigo, classificacao, nome,
                   apelido.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(apelido), tipo,
                   nulo(relatorio), nulo(grupo), ClassificacaoSemZeros(classificacao), nulo(para)});
    }
    // Inserts an account into target chart 2. An empty formula is stored as NULL; group, report,
    // level and alias are not written here.
    void conta(int codigo, const QString &classificacao, const QString &nome, int tipo,
               const QString &formula = QString())
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                 "BDFORMULA) VALUES (2, ?, ?, ?, ?, ?)"),
                  {codigo, classificacao, nome, tipo,
                   formula.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(formula)});
    }
    // The padded source chart of the screen and query tests.
    void origemPadrao()
    {
        origem(100, QStringLiteral("01"), QStringLiteral("ATIVO"), 0, 0);
        origem(110, QStringLiteral("01.01"), QStringLiteral("Circulante"), 0, 0);
        // The blank at the end of the name is deliberate: the matching must ignore it, the tree
        // shows the name without it and the grid shows it as stored.
        origem(111, QStringLiteral("01.01.001"), QStringLiteral("Caixa Geral "), 1, 0);
        origem(112, QStringLiteral("01.01.002"), QStringLiteral("Banco do Brasil"), 1, 0, {}, QStringLiteral("Bancos"));
        origem(113, QStringLiteral("01.01.003"), QStringLiteral("Aplicações"), 1, 0);
        origem(200, QStringLiteral("02"), QStringLiteral("PASSIVO"), 0, 1);
        origem(201, QStringLiteral("02.001"), QStringLiteral("Fornecedores"), 1, 1);
    }
    void destinoPadrao()
    {
        conta(1, QStringLiteral("1"), QStringLiteral("Ativo"), 0);
        conta(2, QStringLiteral("1.1"), QStringLiteral("Circulante"), 0);
        conta(11, QStringLiteral("1.1.1"), QStringLiteral("CAIXA GERAL"), 1);
        conta(12, QStringLiteral("1.1.2"), QStringLiteral("Bancos c/ movimento"), 1);
        // The alias is written afterwards because conta has no parameter for it. It is what links
        // source 112, whose name differs from this account's.
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDAPECTA = 'BANCOS' WHERE BDCODTPLA = 12"));
        conta(13, QStringLiteral("1.1.3"), QStringLiteral("Aplicações"), 1, QStringLiteral("[11]+[12]"));
        conta(21, QStringLiteral("2.1"), QStringLiteral("Fornecedores"), 1);
    }
    // Reads back the links by source code. The values stay QVariant so that a NULL, meaning not
    // linked, can be told from a number. Chart and preparation are not filtered, which works
    // because origem writes only one of each.
    std::map<int, QVariant> vinculos()
    {
        std::map<int, QVariant> out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDCODTPLADE, BDCODTPLAPARA FROM "
                                                        "ZORV_CONF_DE_PARA_PLANO_CONTAS ORDER BY BDCODTPLADE"));
        while (q.next())
            out[q.value(0).toInt()] = q.value(1);
        return out;
    }
    // Ordering by the record code gives the texts in the order they were written, so the tests can
    // address them by position.
    QStringList textosLog()
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = ? "
                                                        "ORDER BY BDCODIGO"),
                                 {QStringLiteral("ZORV_CONF_DE_PARA_PLANO_CONTAS")});
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Collects the source codes in list order. It moves the cursor to the end, so a test that
    // needs a certain row afterwards positions again with First or SearchKey.
    static QList<int> codigosDe(TDAOFactory &dao)
    {
        QList<int> out;
        for (dao.First(); !dao.EOF(); dao.Next())
            out << int(dao.FN("BDCODTPLADE").AsInteger());
        return out;
    }

private:
    std::unique_ptr<QObject> m_modulos;
    bool m_registrou = false;
};

// The rows under a node, the levels of the tree, the groups, and which
// classifications can be used as levels.
TEST_P(VinculoDePara, ConsultasDaArvore)
{
    origemPadrao();
    destinoPadrao();
    // One linked row is needed for the quick filter to have something to leave out and for the
    // target columns to be filled.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_CONF_DE_PARA_PLANO_CONTAS SET BDCODTPLAPARA = 11 WHERE BDCODTPLADE = 111"));
    std::unique_ptr<TZORV_CONF_DE_PARA_PLANO_CONTASMGR> mgr(TZORV_CONF_DE_PARA_PLANO_CONTASMGR::CreateMgr(nullptr, false));
    std::unique_ptr<TConsultaGrupoDAO> dao(TConsultaGrupoDAO::CreateMgr(nullptr, true));
    // Builds the query for chart 2, preparation 1 and runs it on the shared dao, whose last result
    // stays open for the field checks further down.
    const auto lista = [&](const QString &no, bool porClassificacao, bool rapido) {
        const auto [sql, params] = mgr->getSQLConsultaTreeView(2, 1, no, porClassificacao, rapido);
        dao->Executa(sql, params);
        return codigosDe(*dao);
    };
    // By classification, "0" stands for the root and lists everything. Any other node lists its
    // own row as well as those below it: "01.01" gives 110 and its three accounts.
    EXPECT_EQ(lista(QStringLiteral("0"), true, false), (QList<int>{100, 110, 111, 112, 113, 200, 201}));
    EXPECT_EQ(lista(QStringLiteral("01.01"), true, false), (QList<int>{110, 111, 112, 113}));
    // The quick filter drops 111, the linked row, but keeps 110: an unlinked synthetic row still
    // counts as unlinked.
    EXPECT_EQ(lista(QStringLiteral("01.01"), true, true), (QList<int>{110, 112, 113}));
    // By group, the node is a comma-separated list of groups: all six numbers give the whole
    // chart, "1" alone gives 200 and 201.
    EXPECT_EQ(lista(QStringLiteral("0,1,2,3,4,5"), false, false), (QList<int>{100, 110, 111, 112, 113, 200, 201}));
    EXPECT_EQ(lista(QStringLiteral("1"), false, false), (QList<int>{200, 201}));
    // The linked row carries its target and the comparison key.
    lista(QStringLiteral("01.01.001"), true, false);
    // The list above returned a single row, so it is the one these fields read. The source is
    // "01.01.001", yet its key equals the target's "1.1.1".
    EXPECT_EQ(dao->FN("BDCTALONPARA").AsString(), QStringLiteral("1.1.1"));
    EXPECT_EQ(dao->FN("BDNOMCTAPARA").AsString(), QStringLiteral("CAIXA GERAL"));
    EXPECT_EQ(dao->FN("CTALONNIVEL1").AsString(), QStringLiteral("1.1.1"));

    // With the last argument true a single row comes back, "01", although "02" is a top level too.
    auto primeiro = mgr->getNiveisByClassificacao(2, 1, QStringLiteral("0"), -1, true);
    ASSERT_EQ(primeiro->RecordCount(), 1);
    EXPECT_EQ(primeiro->FN("BDCTALONDE").AsString(), QStringLiteral("01"));
    // The children stop one level down: "01.01" is returned, its three accounts are not.
    auto filhos = mgr->getNiveisByClassificacao(2, 1, QStringLiteral("01"), 2, false);
    EXPECT_EQ(filhos->RecordCount(), 1);
    EXPECT_EQ(filhos->FN("BDNOMCTADE").AsString(), QStringLiteral("Circulante"));
    auto grupos = mgr->getNiveisByGrupo(2, 1);
    ASSERT_EQ(grupos->RecordCount(), 2);
    grupos->First();
    // The number shown is the group plus one, so group 0 reads "01 - Ativo".
    EXPECT_EQ(grupos->FN("BDDESCRICAO").AsString(), QStringLiteral("01 - Ativo"));

    EXPECT_TRUE(mgr->validaClassificao(2, 1));
    EXPECT_FALSE(mgr->validaClassificao(2, 9)) << "no rows";
    // One bad classification is enough to rule out the levels for the whole preparation; the seven
    // good rows remain in place.
    origem(300, QStringLiteral("3-1"), QStringLiteral("Classificação livre"), 1);
    EXPECT_FALSE(mgr->validaClassificao(2, 1)) << "a classification that is not made of digit segments";
    // planoVazio looks at the target chart: 2 received accounts from destinoPadrao, 3 has none.
    EXPECT_FALSE(mgr->planoVazio(2));
    EXPECT_TRUE(mgr->planoVazio(3));
}

// One link per call, with its audit record in the same transaction; a
// synthetic or unknown target is refused and leaves no record.
TEST_P(VinculoDePara, AtualizarContaGravaVinculoEAuditoria)
{
    origemPadrao();
    destinoPadrao();
    std::unique_ptr<TZORV_CONF_DE_PARA_PLANO_CONTASMGR> mgr(TZORV_CONF_DE_PARA_PLANO_CONTASMGR::CreateMgr(nullptr, false));
    TLogEvent log;
    // The same row is linked twice, first by hand and then as automatic, so the second call
    // replaces 11 with 12 and its record must say "Sim".
    mgr->AtualizarConta(&log, 2, 1, 111, 11, 1, QStringLiteral("01.01.001"), false);
    mgr->AtualizarConta(&log, 2, 1, 111, 12, 1, QStringLiteral("01.01.001"), true);
    // Account 2 exists but is synthetic, and 999 does not exist. Both are refused by exception,
    // and row 112 must remain unlinked.
    EXPECT_THROW(mgr->AtualizarConta(&log, 2, 1, 112, 2, 1, QStringLiteral("01.01.002"), false), EZorvanta);
    EXPECT_THROW(mgr->AtualizarConta(&log, 2, 1, 112, 999, 1, QStringLiteral("01.01.002"), false), EZorvanta);
    mgr->AtualizarConta(&log, 2, 1, 201, 21, 1, QStringLiteral("02.001"), false);
    // Target 0 removes the link: the column goes back to NULL, not to zero.
    mgr->AtualizarConta(&log, 2, 1, 201, 0, 1, QStringLiteral("02.001"), false);
    const auto v = vinculos();
    EXPECT_EQ(v.at(111).toInt(), 12);
    EXPECT_TRUE(v.at(112).isNull());
    EXPECT_TRUE(v.at(201).isNull());
    const QStringList textos = textosLog();
    // Six calls, two refused: four records. Were a refused call to leave one, the positions used
    // below would shift as well.
    ASSERT_EQ(textos.size(), 4);
    EXPECT_EQ(textos.at(0), QStringLiteral("Plano de contas: 2\nPreparação: 1\nConta: 111 - 01.01.001\n") +
                                TLogEvent::LinhaAlteracao(QStringLiteral("Código futuro"), QStringLiteral("Vazio"),
                                                          QStringLiteral("11")) +
                                QStringLiteral("\nPreparação automática: Não"));
    EXPECT_TRUE(textos.at(1).endsWith(QStringLiteral("Preparação automática: Sim")));
    // The last record is the removal, so the old value is 21 and the new one reads "Vazio".
    EXPECT_TRUE(textos.at(3).contains(TLogEvent::LinhaAlteracao(QStringLiteral("Código futuro"), QStringLiteral("21"),
                                                                QStringLiteral("Vazio"))));
}

// --- creating the target chart --------------------------------------------------------------

class CriaPlanoDePara : public VinculoDePara {
protected:
    // Source rows mostly without group or report, to exercise the defaults. Row 201 alone brings a
    // group, and its values must survive the creation instead of being derived.
    void origemSemGrupos()
    {
        origem(100, QStringLiteral("1"), QStringLiteral("ATIVO"), 0, {}, 0);
        origem(101, QStringLiteral("1.1"), QStringLiteral("Caixa"), 1);
        origem(200, QStringLiteral("2"), QStringLiteral("PASSIVO"), 0, {}, 0);
        origem(201, QStringLiteral("2.1"), QStringLiteral("Fornecedores"), 1, 2, 1, QStringLiteral("FORN"));
        origem(301, QStringLiteral("3"), QStringLiteral("Receitas"), 1, {}, 1);
        origem(401, QStringLiteral("4"), QStringLiteral("Despesas"), 1, {}, 1);
        origem(501, QStringLiteral("5"), QStringLiteral("Outras receitas"), 1, {}, 1);
        origem(901, QStringLiteral("9"), QStringLiteral("Compensação"), 1);
    }
    int contas(int plano = 2)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ?"), {plano})
            .toInt();
    }
};

TEST_P(CriaPlanoDePara, CriaTodasAsContasComGrupoPeloPrimeiroDigito)
{
    origemSemGrupos();
    // The return value is the number of accounts created: all eight source rows, synthetic ones
    // included.
    EXPECT_EQ(TCriaPlanoDePara::Cria(conn(), 2, 1), 8);
    struct Esperado {
        int codigo;
        const char *classificacao;
        int tipo, grupo, relatorio, nivel;
        const char *apelido;
    };
    // A missing group comes from the first digit: 1 gives 0, 2 gives 1, 3 and 5 give 3, 4 gives 4,
    // and 9 falls to 5. Account 201 would get 1 by its digit but keeps its own 2. A missing report
    // becomes 0, as in 101 and 901, and the level is the number of segments, so "1.1" has level 2.
    const std::vector<Esperado> esperados{
        {100, "1", 0, 0, 0, 1, nullptr},   {101, "1.1", 1, 0, 0, 2, nullptr},
        {200, "2", 0, 1, 0, 1, nullptr},   {201, "2.1", 1, 2, 1, 2, "FORN"},
        {301, "3", 1, 3, 1, 1, nullptr},   {401, "4", 1, 4, 1, 1, nullptr},
        {501, "5", 1, 3, 1, 1, nullptr},   {901, "9", 1, 5, 0, 1, nullptr}};
    for (const Esperado &e : esperados) {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCTALON, BDTIPCTA, BDGRUPOCTA, BDRELCTA, BDNIVEL, BDAPECTA "
                                                "FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = 2 AND BDCODTPLA = ?"),
                                 {e.codigo});
        ASSERT_TRUE(q.next()) << e.codigo;
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(e.classificacao)) << e.codigo;
        EXPECT_EQ(q.value(1).toInt(), e.tipo) << e.codigo;
        EXPECT_EQ(q.value(2).toInt(), e.grupo) << e.codigo;
        EXPECT_EQ(q.value(3).toInt(), e.relatorio) << e.codigo;
        // toInt turns NULL into 0, so the comparison above cannot tell a stored zero from a
        // missing report; this check does.
        EXPECT_FALSE(q.value(3).isNull()) << e.codigo;
        EXPECT_EQ(q.value(4).toInt(), e.nivel) << e.codigo;
        EXPECT_EQ(q.value(5).isNull(), e.apelido == nullptr) << e.codigo;
    }
    // A second time the chart is no longer empty: refused, nothing added.
    EXPECT_THROW(TCriaPlanoDePara::Cria(conn(), 2, 1), EZorvanta);
    EXPECT_EQ(contas(), 8);
}

// A text that does not fit is refused before writing, naming the account;
// a row the database refuses half-way rolls every account back.
TEST_P(CriaPlanoDePara, FalhaNoMeioNaoDeixaNenhumaConta)
{
    origemSemGrupos();
    origem(150, QStringLiteral("1.5"), QStringLiteral("Apelido comprido"), 1, {}, {},
           QStringLiteral("APELIDO COM MAIS DE TRINTA LETRAS"));
    // The message matters as much as the refusal, so the exception is caught and read: it must
    // give the account, the field, the length found (33) and the limit (30).
    try {
        TCriaPlanoDePara::Cria(conn(), 2, 1);
        ADD_FAILURE() << "created a chart with an alias too long";
    } catch (const EZorvanta &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Conta 150 - Apelido comprido: o campo \"Apelido\" tem 33 caracteres e o plano de "
                                 "contas aceita no máximo 30. Nenhuma conta foi importada."));
    }
    EXPECT_EQ(contas(), 0);

    // The long alias has to go first; it would be refused before any write, and the rollback would
    // not be reached.
    Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_CONF_DE_PARA_PLANO_CONTAS WHERE BDCODTPLADE = 150"));
    // Account 450 falls between 401 and 501 both by code and by classification, so accounts come
    // before and after it.
    origem(450, QStringLiteral("4.5"), QStringLiteral("Tipo inválido"), 7); // the chart's check refuses kind 7
    // The refusal comes from the database here, not from the routine's own length check, so the
    // exception type is left open.
    EXPECT_ANY_THROW(TCriaPlanoDePara::Cria(conn(), 2, 1));
    EXPECT_EQ(contas(), 0);
    // The audit records of the chart must vanish together with the accounts; none may describe an
    // account that was rolled back.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = 'PLANOS_TPLA'"))
                  .toInt(),
              0);
}

// --- the screen --------------------------------------------------------------------------------

class TelaVinculoDePara : public VinculoDePara {
protected:
    // Opens the screen for chart 2, preparation 1. The parameters go by position: the two edits,
    // then the source kind. The edits are passed by reference and belong to the fixture, so they
    // outlive the screen; a second call replaces them, so close the first screen before opening
    // another.
    TfrPreparacaoDeParaPlanoContasTreeView *abre(ScreenDriver &d, int tipo = tiGerador)
    {
        m_plano = std::make_unique<QLineEdit>(QStringLiteral("2"));
        m_prep = std::make_unique<QLineEdit>(QStringLiteral("1"));
        TListaObj params;
        params.AddRef(m_plano.get()).AddRef(m_prep.get()).AddInteger(tipo);
        return d.open<TfrPreparacaoDeParaPlanoContasTreeView>(QStringLiteral("TfrPreparacaoDeParaPlanoContasTreeView"),
                                                              params);
    }
    // Texts of the direct children only, so a check on one level says nothing about deeper ones.
    static QStringList filhos(QTreeWidgetItem *no)
    {
        QStringList out;
        for (int i = 0; i < no->childCount(); ++i)
            out << no->child(i)->text(0);
        return out;
    }
    std::unique_ptr<QLineEdit> m_plano, m_prep;
};

// The tree follows the classifications one level at a time; a node lists
// the rows under it. Linking a row by typing its "Código futuro" stores it
// with its audit record and moves to the next row.
TEST_P(TelaVinculoDePara, ArvorePorClassificacaoEVinculoManual)
{
    origemPadrao();
    destinoPadrao();
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Preparação de/para plano de contas - Plano de contas 2 - Preparação 1"));
    EXPECT_TRUE(t->PorClassificacao());
    EXPECT_FALSE(t->spCriarContas->isEnabled()) << "the target chart has accounts";
    QTreeWidgetItem *raiz = t->tvGrupos->topLevelItem(0);
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(raiz->text(0), QStringLiteral("Plano de contas"));
    EXPECT_EQ(filhos(raiz), (QStringList{QStringLiteral("ATIVO"), QStringLiteral("PASSIVO")}));
    EXPECT_EQ(codigosDe(*t->DAOConsulta()).size(), 7);

    // Each node is selected before its children are read, following the tree downwards as a user
    // would. The selection also narrows the list, which is checked at the end of the path.
    t->SelecionaNodo(raiz->child(0));
    EXPECT_EQ(filhos(raiz->child(0)), QStringList{QStringLiteral("Circulante")});
    t->SelecionaNodo(raiz->child(0)->child(0));
    EXPECT_EQ(filhos(raiz->child(0)->child(0)),
              (QStringList{QStringLiteral("Caixa Geral"), QStringLiteral("Banco do Brasil"), QStringLiteral("Aplicações")}));
    EXPECT_EQ(codigosDe(*t->DAOConsulta()), (QList<int>{110, 111, 112, 113}));

    // Names indented by level, source titles in red.
    t->DAOConsulta()->First();
    // Row 1 is the second row listed, account 111. The leading blank of the text is the
    // indentation, the trailing one belongs to the stored name. The same call sets the font colour
    // on the canvas, so it must run before the colour is read.
    const int colNome = t->grGrid->GetColunaPorNome(QStringLiteral("BDNOMCTADE"));
    TCanvasGrid canvas;
    EXPECT_EQ(t->grGrid->TextoCelula(1, colNome, &canvas), QStringLiteral(" Caixa Geral "));
    EXPECT_EQ(canvas.FontColor, QColor(Qt::red));

    // The link goes through the keyboard path: Enter on the grid row, the code typed in the field,
    // and Tab to leave it, which stores the link. Pending events are processed before the database
    // is checked.
    ASSERT_TRUE(t->DAOConsulta()->SearchKey(QStringLiteral("BDCODTPLADE"), {111}));
    d.focus(QStringLiteral("grGrid"));
    d.enter();
    d.type(QStringLiteral("edCodigoFuturo"), QStringLiteral("11"));
    d.tab();
    d.processEvents();
    EXPECT_EQ(vinculos().at(111).toInt(), 11);
    EXPECT_EQ(t->DAOConsulta()->FN("BDCODTPLADE").AsInteger(), 112) << "the next row after the link";
    // The cursor has moved on to 112, so the linked row is looked up again; it must already show
    // the target's name without the list being reopened by the test.
    ASSERT_TRUE(t->DAOConsulta()->SearchKey(QStringLiteral("BDCODTPLADE"), {111}));
    EXPECT_EQ(t->DAOConsulta()->FN("BDNOMCTAPARA").AsString(), QStringLiteral("CAIXA GERAL"));
    const QStringList textos = textosLog();
    ASSERT_EQ(textos.size(), 1);
    // A link made from the screen starts its record with the screen's name, a line that the
    // manager called directly does not write.
    EXPECT_TRUE(textos.at(0).startsWith(QStringLiteral("Tela: frPreparacaoDeParaPlanoContasTreeView\n"
                                                       "Plano de contas: 2\nPreparação: 1\nConta: 111 - 01.01.001")));

    // A synthetic target is refused with a message; the row keeps its link.
    ASSERT_TRUE(t->DAOConsulta()->SearchKey(QStringLiteral("BDCODTPLADE"), {112}));
    // Account 2 is "Circulante", a synthetic target. The screen turns the refusal into a message,
    // and taking it here also empties the list for the exact comparison at the end.
    t->SalvaCodigoFuturo(2);
    EXPECT_TRUE(d.takeMessages().value(0).contains(QStringLiteral("sintétic")));
    EXPECT_TRUE(vinculos().at(112).isNull());

    // The quick filter lists the unlinked rows only; removing it lists all.
    d.click(QStringLiteral("spFiltroRapido"));
    // Row 111 was linked a moment ago, so it is the one missing from node "01.01".
    EXPECT_EQ(codigosDe(*t->DAOConsulta()), (QList<int>{110, 112, 113}));
    EXPECT_TRUE(t->GetRegistrosFiltrados());
    d.click(QStringLiteral("spRetirarFiltro"));
    EXPECT_FALSE(t->spFiltroRapido->isChecked());
    EXPECT_EQ(codigosDe(*t->DAOConsulta()), (QList<int>{110, 111, 112, 113}));

    d.screenshot(QStringLiteral("vinculo_depara_plano_contas"));

    // Answers are queued before the action that asks. "No" must keep the screen open, so a second
    // attempt is possible and the question appears twice in the messages.
    d.answer(mrNo);
    EXPECT_FALSE(d.closeScreen());
    d.answer(mrYes);
    EXPECT_TRUE(d.closeScreen());
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("Deseja realmente sair da preparação?"),
                                             QStringLiteral("Deseja realmente sair da preparação?")}));
}

// Automatic linking of the rows listed: by name, by alias, never to a
// formula account, and the keep-all answer for the row already linked.
TEST_P(TelaVinculoDePara, PreparacaoAutomaticaPelaTela)
{
    origemPadrao();
    destinoPadrao();
    // Row 201 would match account 21 by name. Linking it to 11 beforehand makes a kept link
    // visibly different from a replaced one.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_CONF_DE_PARA_PLANO_CONTAS SET BDCODTPLAPARA = 11 WHERE BDCODTPLADE = 201"));
    ScreenDriver d;
    abre(d);
    d.answer(mrNoToAll);
    d.click(QStringLiteral("spPreparacaoAutomatica"));
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 2) << msgs.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msgs.at(0).startsWith(QStringLiteral("Foi encontrado uma preparação para a conta 201 - Fornecedores")));
    // The two are 111 by name and 112 by alias. Row 113 meets a formula account, 201 is kept, and
    // the synthetic rows are not linked.
    EXPECT_EQ(msgs.at(1), QStringLiteral("Preparação automática realizada com sucesso! 2 conta(s) preparada(s)."));
    const auto v = vinculos();
    EXPECT_EQ(v.at(111).toInt(), 11);
    EXPECT_EQ(v.at(112).toInt(), 12);
    EXPECT_TRUE(v.at(113).isNull()) << "formula account";
    EXPECT_EQ(v.at(201).toInt(), 11) << "kept";
    EXPECT_TRUE(v.at(100).isNull());
    d.screenshot(QStringLiteral("vinculo_depara_plano_contas_automatico"));
    d.answer(mrYes);
    EXPECT_TRUE(d.closeScreen());
}

// Classifications that cannot be levels: the tree groups by account group.
// An empty target chart enables the creation, which an older-line source
// asks about first.
TEST_P(TelaVinculoDePara, ArvorePorGrupoECriacaoDoPlano)
{
    // Letters in the classifications rule out the levels. Row 4 has no group, which must give it a
    // node of its own.
    origem(1, QStringLiteral("A"), QStringLiteral("Ativo"), 0, 0);
    origem(2, QStringLiteral("A1"), QStringLiteral("Caixa"), 1, 0);
    origem(3, QStringLiteral("P1"), QStringLiteral("Fornecedores"), 1, 1);
    origem(4, QStringLiteral("X1"), QStringLiteral("Sem grupo"), 1);
    ScreenDriver d;
    auto *t = abre(d, tiPrismo);
    EXPECT_FALSE(t->PorClassificacao());
    // The target chart is empty at this point, so the button is off because of the classifications
    // alone.
    EXPECT_FALSE(t->spCriarContas->isEnabled()) << "only by classification";
    QTreeWidgetItem *raiz = t->tvGrupos->topLevelItem(0);
    EXPECT_EQ(filhos(raiz), (QStringList{QStringLiteral("Sem grupo"), QStringLiteral("01 - Ativo"),
                                         QStringLiteral("02 - Passivo")}));
    // Child 0 is the node for rows without group, so child 1 is "01 - Ativo", that is, group 0
    // with rows 1 and 2.
    t->SelecionaNodo(raiz->child(1));
    EXPECT_EQ(codigosDe(*t->DAOConsulta()), (QList<int>{1, 2}));
    d.answer(mrYes);
    ASSERT_TRUE(d.closeScreen());
    // Drops the closing question, so that the next count of messages sees only what the creation
    // asks.
    d.takeMessages();

    Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_CONF_DE_PARA_PLANO_CONTAS"));
    // Digit classifications make the creation available, and the missing groups are what the
    // question is about.
    origem(10, QStringLiteral("1"), QStringLiteral("Ativo"), 0);
    origem(11, QStringLiteral("1.1"), QStringLiteral("Caixa"), 1);
    auto *t2 = abre(d, tiPrismo);
    ASSERT_TRUE(t2->spCriarContas->isEnabled());
    // Refusing must leave the chart empty. The question is asked again on the next click, so the
    // success text is the second message there.
    d.answer(mrNo);
    d.click(QStringLiteral("spCriarContas"));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA")).toInt(), 0);
    const QStringList pergunta = d.takeMessages();
    ASSERT_EQ(pergunta.size(), 1);
    EXPECT_TRUE(pergunta.at(0).startsWith(QStringLiteral("Grupo não informado\n\nEsta é uma informação que não existe")));
    EXPECT_TRUE(pergunta.at(0).endsWith(QStringLiteral("Demais: Outros\n\nDeseja continuar?\n")));
    d.answer(mrYes);
    d.click(QStringLiteral("spCriarContas"));
    EXPECT_EQ(d.takeMessages().value(1), QStringLiteral("Importação realizada com sucesso!"));
    // Both classifications start with 1, so both accounts get group 0.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM PLANOS_TPLA WHERE BDGRUPOCTA = 0")).toInt(), 2);
    EXPECT_FALSE(t2->spCriarContas->isEnabled());
    t2->CriarContas(); // the routine checks again: nothing happens, nothing is asked
    EXPECT_TRUE(d.takeMessages().isEmpty());
    d.answer(mrYes);
    EXPECT_TRUE(d.closeScreen());
}

// TEST_P cases run only for a fixture that is instantiated under its own name; deriving from
// VinculoDePara is not enough, so a new fixture needs its own line here.
ZORV_ON_EACH_BACKEND(VinculoDePara);
ZORV_ON_EACH_BACKEND(CriaPlanoDePara);
ZORV_ON_EACH_BACKEND(TelaVinculoDePara);

} // namespace
} // namespace zorv::test
