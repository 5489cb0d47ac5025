// The ECD export screen as the accountant fills it: the period and what it
// decides, the lists made for the company, the J800 attachments, the
// diary-book number, the screens the toolbar and the findings open, and the
// values kept with an export.

#include "tests/platform/accounting/ServicosFixture.h"
#include "tests/support/ScreenDriver.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TEXPORTACAO_ITEMSTELA_CONFIGMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "sped_ecd/ExportacaoSpedZorvDados.h"
#include "sped_ecd/uExportacaoSpedZorv.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace zorv::test {
namespace {

// What a screen opened by class name from the export received.
struct Abertura {
    // The name the screen was opened by. One recorder class answers for several names, and this
    // tells them apart.
    QString tela;
    // The tests compare entries with the export screen's controls by pointer, so the list has to
    // be read while that screen is still open.
    TListaObj lista;
};
QList<Abertura> &aberturas()
{
    // One list serves the whole process and is created at the first call. It outlives each test,
    // so the fixture clears it both before and after, and a test that opens screens in a loop
    // clears it on every turn.
    static QList<Abertura> a;
    return a;
}

// Stands in for the screens the export opens: records the array it was given.
class TfrTelaGravadora : public TfrSimples_QZM {
public:
    explicit TfrTelaGravadora(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}

protected:
    void SetListaObj(const TListaObj &l) override
    {
        // The base class receives the list first, as it would for a real screen, and the recording
        // comes after it.
        TfrSimples_QZM::SetListaObj(l);
        aberturas().append({NomeClasse(), l});
    }
};

// Class names the fixture registers with the recorder. A screen missing from this list is not
// recorded when opened, which is what the tests of the note report and of the export query build
// on.
const QStringList kTelasGravadas{QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"),
                                 QStringLiteral("TfrConfiguraPreparacaoContasSped"), QStringLiteral("TfrExportacaoI157"),
                                 QStringLiteral("TfrCadContasPlanoContas")};

// Returns the texts in the order shown, so a comparison with an expected list checks sorting as
// well as content.
QStringList itensLista(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

QStringList itensCombo(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Opens the real export screen through the class registry and drives it with a ScreenDriver, while
// the screens it would open in turn are replaced by the recorder. Each test fills the fields, then
// checks the state of the dependent controls, the messages collected and the lists the recorder
// was given.
class ExportacaoSpedZorvTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // The user and company globals belong to the whole process, so their old values are kept
        // for TearDown to restore.
        m_nomeAnterior = hostGlobals().WP_NOMEUSUARIO;
        m_empresaAnterior = hostGlobals().WP_EMPRESA;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("Ana");
        hostGlobals().WP_EMPRESA = 0;
        auto &reg = ClassRegistry::instance();
        if (!reg.isRegistered(QStringLiteral("TfrExportacaoSpedZorv"))) {
            uExportacaoSpedZorv_Initialization();
            m_registradas << QStringLiteral("TfrExportacaoSpedZorv");
        }
        // Names already registered by someone else are refused and stay out of m_registradas, so
        // TearDown unregisters just what this fixture added.
        for (const QString &t : kTelasGravadas)
            if (RegisterClass<TfrTelaGravadora>(t))
                m_registradas << t;
        aberturas().clear();
        // The city, CNPJ and start of activities set here are what the screen shows under the
        // company, and the CNPJ is the one the SCP field must not repeat.
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCNPJEMP = '11.222.333/0001-81', BDNOMCID = 'Curitiba', "
                                         "BDSIGLAUF = 'PR', BDDATAINIATIVEMP = ? WHERE BDCODEMP = 1"),
                  {QDate(2010, 2, 1)});
    }
    void TearDown() override
    {
        // Also removes classes that a single test registered, provided the test added their names
        // to m_registradas.
        for (const QString &t : m_registradas)
            UnRegisterClass(t);
        aberturas().clear();
        hostGlobals().WP_NOMEUSUARIO = m_nomeAnterior;
        hostGlobals().WP_EMPRESA = m_empresaAnterior;
        m_modulos.reset();
        ServicosTest::TearDown();
    }

    TfrExportacaoSpedZorv *abre(ScreenDriver &d, int empresa = 1)
    {
        auto *t = d.open<TfrExportacaoSpedZorv>(QStringLiteral("TfrExportacaoSpedZorv"));
        // A company of 0 leaves the field untouched, which gives the screen as it is before any
        // company is chosen.
        if (empresa > 0)
            d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
        return t;
    }
    // The period typed as the user does, each date left forwards.
    void periodo(ScreenDriver &d, const QString &ini, const QString &fim = QString())
    {
        d.fill(QStringLiteral("edDataIni"), ini);
        // Without an end date the one proposed by the start date stays: typing 01/01/2013 alone
        // leaves 31/12/2013.
        if (!fim.isEmpty())
            d.fill(QStringLiteral("edDataFim"), fim);
    }
    // The default content begins with the RTF signature, which the screen looks for. The file is
    // closed when the function returns, so the whole content is on disk before the path is used.
    QString rtf(const QString &nome, const QByteArray &conteudo = QByteArrayLiteral("{\\rtf1\\ansi texto}"))
    {
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    // Stores a diary book for company 1. The reference is the year and month as one number, so
    // 202212 is December 2022.
    void livro(int numero, int referencia)
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO TLIVRO (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA) "
                                         "VALUES (1, 9, ?, ?)"),
                  {numero, referencia});
    }

    std::unique_ptr<QObject> m_modulos;
    QStringList m_registradas;
    QString m_nomeAnterior;
    int m_empresaAnterior = 0;
    QTemporaryDir m_dir;
};

const QString kMesmoAno = QStringLiteral("Somente é permitida exportação dentro do mesmo ano!");
// The message breaks its lines with a bare carriage return, and those characters are part of the
// comparison.
const QString kPeriodoIncompleto =
    QStringLiteral("O período de exportação não compreende o ano completo.\rCaso tenha ocorrido troca de contador, "
                   "deverá ser realizado\ro procedimento do FAQ evitando erros nos Speds ECD e ECF.");

// ---------------------------------------------------------------------------------------------------
// The screen as it opens
// ---------------------------------------------------------------------------------------------------

TEST_P(ExportacaoSpedZorvTest, AbreNaAberturaComOsPadroes)
{
    // Opened without a company, so fields that depend on one, such as the cost centres and the
    // I157 button, must still be disabled, and the level cache holds -1 because no chart has been
    // read.
    ScreenDriver d;
    auto *t = abre(d, 0);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Exportação de dados para o Sped contábil"));
    EXPECT_EQ(t->pgRegistros->count(), 4);
    EXPECT_EQ(t->pgRegistros->currentWidget(), t->tsAbertura);
    QStringList abas;
    for (int i = 0; i < t->pgRegistros->count(); ++i)
        abas << t->pgRegistros->tabText(i);
    EXPECT_EQ(abas, (QStringList{QStringLiteral("Abertura"), QStringLiteral("Adicionais"),
                                 QStringLiteral("Demonstrações contábeis"), QStringLiteral("Assinatura")}));
    EXPECT_EQ(t->cbEscrituracao->count(), 7);
    EXPECT_EQ(t->cbEscrituracao->currentIndex(), 0);
    EXPECT_TRUE(t->ckExportaReferencial->isChecked());
    EXPECT_FALSE(t->ckExportarCC->isEnabled());
    EXPECT_EQ(t->edNumeroLivroDiario->text(), QStringLiteral("0"));
    EXPECT_EQ(t->edNatLivro->text(), TfrExportacaoSpedZorv::C_NATUREZA_PADRAO);
    EXPECT_FALSE(t->edHash->isEnabled());
    EXPECT_FALSE(t->gbJ801->isEnabled());
    EXPECT_FALSE(t->gbProcuradorEletronico->isEnabled());
    EXPECT_FALSE(t->spI157->isEnabled());
    EXPECT_FALSE(t->spSelecionaCC->isVisible());
    EXPECT_EQ(t->cbNotaExplicativa->currentText(), QStringLiteral("[Nenhum]"));
    EXPECT_EQ(t->FCacheNivelContas, -1);
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST_P(ExportacaoSpedZorvTest, EmpresaEscolhidaPreencheAsInformacoesEHabilitaBotoes)
{
    ScreenDriver d;
    auto *t = abre(d);
    // The date stored as 2010-02-01 is shown with the day first, followed by the city, the state
    // and the CNPJ with its punctuation.
    EXPECT_EQ(t->lbCidadeEmpresa->text(),
              QStringLiteral("Início das atividades: 01/02/2010 Curitiba/PR - 11.222.333/0001-81"));
    EXPECT_TRUE(t->spConsulta->isEnabled());
    EXPECT_TRUE(t->spI157->isEnabled());
    // The entry-store company has a cost-centre plan.
    EXPECT_TRUE(t->ckExportarCC->isEnabled());
    // Choosing the company makes the box available but does not tick it. The tick comes with a
    // period from 2019 on, and no period has been typed yet.
    EXPECT_FALSE(t->ckExportarCC->isChecked());
}

// ---------------------------------------------------------------------------------------------------
// The period
// ---------------------------------------------------------------------------------------------------

TEST_P(ExportacaoSpedZorvTest, DataInicialPropoeOFimDoAnoEDecideATrocaDeContador)
{
    struct Caso {
        QString ini;
        QString fimEsperado;
        bool trocaHabilitada;
    };
    // A start after 1 January leaves room for a change of accountant, so the box stays available
    // and ticked. A start on 1 January disables and clears it. In each case the proposed end is
    // the last day of the start's own year.
    for (const Caso &c : {Caso{QStringLiteral("15/03/2023"), QStringLiteral("31/12/2023"), true},
                          Caso{QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"), false},
                          Caso{QStringLiteral("01/07/2021"), QStringLiteral("31/12/2021"), true}}) {
        SCOPED_TRACE(c.ini.toStdString());
        ScreenDriver d;
        auto *t = abre(d);
        // The box is enabled and ticked by hand beforehand, so that the full-year case has
        // something to clear.
        t->ckTrocaContadorJ005->setEnabled(true);
        t->ckTrocaContadorJ005->setChecked(true);
        periodo(d, c.ini);
        EXPECT_EQ(t->edDataFim->text(), c.fimEsperado);
        EXPECT_EQ(t->ckTrocaContadorJ005->isEnabled(), c.trocaHabilitada);
        EXPECT_EQ(t->ckTrocaContadorJ005->isChecked(), c.trocaHabilitada);
        EXPECT_TRUE(d.messages().isEmpty());
    }
}

// Start and end in different years disable the confirmation instead of merely warning, and
// correcting the end date enables it again.
TEST_P(ExportacaoSpedZorvTest, PeriodoEmAnosDiferentesDesabilitaAConfirmacao)
{
    ScreenDriver d;
    auto *t = abre(d);
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2024"));
    // Taking the messages also empties the driver's list, so the later check for no messages
    // covers just the corrected date.
    EXPECT_EQ(d.takeMessages(), QStringList{kMesmoAno});
    EXPECT_FALSE(t->spConfirmar->isEnabled());
    // Back within one year: the confirmation returns, without a message.
    d.fill(QStringLiteral("edDataFim"), QStringLiteral("31/12/2023"));
    EXPECT_TRUE(t->spConfirmar->isEnabled());
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(ExportacaoSpedZorvTest, FimDeUmAnoQuebradoAvisaDaTrocaDeContador)
{
    ScreenDriver d;
    auto *t = abre(d);
    d.fill(QStringLiteral("edDataIni"), QStringLiteral("15/03/2023"));
    // The warning appears while the end date is being left, so its answer must be waiting before
    // the field is filled.
    d.answer(1); // "OK"
    d.fill(QStringLiteral("edDataFim"), QStringLiteral("31/12/2023"));
    EXPECT_EQ(d.takeMessages(), QStringList{kPeriodoIncompleto});
    // Another period indicator is no full-year start: no warning.
    t->cbIndicador->setCurrentIndex(1);
    // The same date is typed again because the check runs when the field is left. The date has not
    // changed, so the silence comes from the indicator alone.
    d.fill(QStringLiteral("edDataFim"), QStringLiteral("31/12/2023"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// The final year decides the items of both combo boxes. Up to 2015 the purpose has four items that
// distinguish the NIRE, and from 2016 it has two. The second item of the situation differs between
// 2012 and 2015; these cases do not pin down the exact year of that change.
TEST_P(ExportacaoSpedZorvTest, ItensDaFinalidadeEDaSituacaoSeguemOAnoFinal)
{
    const QStringList comNire{QStringLiteral("Original"), QStringLiteral("Substituta da escrituração com NIRE"),
                              QStringLiteral("Substituta da escrituração sem NIRE"),
                              QStringLiteral("Substituta da escrituração com troca de NIRE")};
    const QStringList semNire{QStringLiteral("Original"), QStringLiteral("Substituta")};
    struct Caso {
        int ano;
        QStringList finalidade;
        QString segundaSituacao;
    };
    for (const Caso &c : {Caso{2012, comNire, QStringLiteral("0-Abertura")}, Caso{2015, comNire, QStringLiteral("1-Cisão")},
                          Caso{2016, semNire, QStringLiteral("1-Cisão")}, Caso{2017, semNire, QStringLiteral("1-Cisão")}}) {
        SCOPED_TRACE(c.ano);
        ScreenDriver d;
        auto *t = abre(d);
        periodo(d, QStringLiteral("01/01/%1").arg(c.ano), QStringLiteral("31/12/%1").arg(c.ano));
        EXPECT_EQ(itensCombo(t->cbFinalidadeEscrituracao), c.finalidade);
        EXPECT_EQ(t->cbSituacao->itemText(1), c.segundaSituacao);
        // Refilling the combo must leave the first item chosen, not an index left over from the
        // previous list.
        EXPECT_EQ(t->cbSituacao->currentIndex(), 0);
    }
}

TEST_P(ExportacaoSpedZorvTest, FinalidadeSubstitutaHabilitaHashNireEJ801)
{
    ScreenDriver d;
    auto *t = abre(d);
    // The year 2015 is needed here, because the purpose list still has its four items then and
    // index 3 exists.
    periodo(d, QStringLiteral("01/01/2015"), QStringLiteral("31/12/2015"));
    struct Caso {
        int indice;
        bool hash, nire, j801;
    };
    // The purpose starts at 0, so this order makes every step a real change of index. Qt does not
    // emit currentIndexChanged when the same index is set again, and the dependent fields would
    // not be updated.
    for (const Caso &c : {Caso{3, true, true, true}, Caso{1, true, false, true}, Caso{0, false, false, false}}) {
        SCOPED_TRACE(c.indice);
        // The hash is written anew in each round: a substitute must keep "ABC", and the original
        // must wipe it when it disables the field.
        t->edHash->setText(QStringLiteral("ABC"));
        t->cbFinalidadeEscrituracao->setCurrentIndex(c.indice);
        EXPECT_EQ(t->edHash->isEnabled(), c.hash);
        EXPECT_EQ(t->edNireSubst->isEnabled(), c.nire);
        EXPECT_EQ(t->gbJ801->isEnabled(), c.j801);
        EXPECT_EQ(t->edHash->text().isEmpty(), !c.hash);
    }
    // Before 2018 the reason of the substitution is not asked.
    t->cbFinalidadeEscrituracao->setCurrentIndex(1);
    EXPECT_FALSE(t->cbCodMotSubstituicao->isEnabled());
}

// Three neighbouring years fix where the fields switch. The auditor's CNPJ opens in 2018, the
// centralised and consolidating options open in 2019, and the account levels can be chosen up to
// 2017.
TEST_P(ExportacaoSpedZorvTest, AnoFinalDecideOsCamposDoLeiaute)
{
    struct Caso {
        int ano;
        bool auditor, centralizada, consolidadora, niveis;
    };
    for (const Caso &c : {Caso{2017, false, false, false, true}, Caso{2018, true, false, false, false},
                          Caso{2019, true, true, true, false}}) {
        SCOPED_TRACE(c.ano);
        ScreenDriver d;
        auto *t = abre(d);
        periodo(d, QStringLiteral("01/01/%1").arg(c.ano), QStringLiteral("31/12/%1").arg(c.ano));
        EXPECT_EQ(t->edCNPJAuditor->isEnabled(), c.auditor);
        EXPECT_EQ(t->cbEscrituracaoCentralizada->isEnabled(), c.centralizada);
        EXPECT_EQ(t->cbMudancaPlanoContas->isEnabled(), c.centralizada);
        EXPECT_EQ(t->ckEscrituracaoConsolidadora->isEnabled(), c.consolidadora);
        EXPECT_EQ(t->ckEstruturaJ150L8->isEnabled(), c.centralizada);
        // From 2019 a company with cost centres exports them.
        EXPECT_EQ(t->ckExportarCC->isChecked(), c.centralizada);
        // Guards the two lines below: item(1) is null in a shorter list and reading its flags
        // would crash.
        ASSERT_GT(t->clNivelConta->count(), 1);
        // Levels that can no longer be chosen are disabled but stay ticked, so the next check
        // expects a tick in all three years.
        EXPECT_EQ(bool(t->clNivelConta->item(1)->flags() & Qt::ItemIsEnabled), c.niveis);
        EXPECT_EQ(t->clNivelConta->item(1)->checkState(), Qt::Checked);
    }
}

// ---------------------------------------------------------------------------------------------------
// Lists made for the company
// ---------------------------------------------------------------------------------------------------

TEST_P(ExportacaoSpedZorvTest, NiveisDoPlanoMontadosUmaVezPorTela)
{
    // Chart 20 is one level deep; its company comes second.
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDNIVEL) VALUES (20, 1, '1', 'Ativo', 0, 1)"));
    // Company 6 uses the one-level chart. A list built for it would hold just "Analíticas".
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES (6, 'Rasa', 20)"));
    ScreenDriver d;
    auto *t = abre(d);
    // Chart 10 has five levels: the first line stands for the analytic accounts and the others run
    // from level 2 to level 5.
    const QStringList niveis{QStringLiteral("Analíticas"), QStringLiteral("Nível 2"), QStringLiteral("Nível 3"),
                             QStringLiteral("Nível 4"), QStringLiteral("Nível 5")};
    EXPECT_EQ(itensLista(t->clNivelConta), niveis);
    EXPECT_EQ(t->FCacheNivelContas, 5);
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("6"));
    // The list is built for the first company and then kept by the same screen, so the change to
    // the shallow chart leaves all five lines and the cached depth of 5.
    EXPECT_EQ(itensLista(t->clNivelConta), niveis);
}

// Formula plans are listed when they belong to the company's chart or to no chart at all. Each
// list item carries the plan's code and type, which later decide what the ticked plans allow.
TEST_P(ExportacaoSpedZorvTest, PlanosDeFormulasDoPlanoDaEmpresaComSeuTipo)
{
    Connection &c = conn();
    const char *sql = "INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, BDTIPFOR, "
                      "BDESTRUTURADMPLCPC26) VALUES (?, ?, ?, ?, ?, ?)";
    // The name is stored with blanks around it, and the list must show it without them.
    Sql::exec(c, QString::fromLatin1(sql), {12, QStringLiteral("DFC"), QStringLiteral(" Fluxo de caixa "), 10, 2, QVariant()});
    // A null chart makes this plan valid for every company, while the plan of chart 99 below has
    // to stay out.
    Sql::exec(c, QString::fromLatin1(sql), {3, QStringLiteral("DMPL"), QStringLiteral("Mutações"), QVariant(), 3, QStringLiteral("true")});
    Sql::exec(c, QString::fromLatin1(sql), {7, QStringLiteral("X"), QStringLiteral("De outro plano"), 99, 2, QVariant()});
    ScreenDriver d;
    auto *t = abre(d);
    // The codes are padded to seven digits and sorted by number: 3 comes before 12 although it was
    // inserted later.
    EXPECT_EQ(itensLista(t->clbPlanoFormula),
              (QStringList{QStringLiteral("0000003 - Mutações"), QStringLiteral("0000012 - Fluxo de caixa")}));
    const TTipoFormulaPlano dmpl = TfrExportacaoSpedZorv::TipoFormulaItem(t->clbPlanoFormula->item(0));
    EXPECT_EQ(dmpl.TipoFor, 3);
    EXPECT_TRUE(dmpl.CPC26);
    EXPECT_EQ(t->clbPlanoFormula->item(1)->data(TfrExportacaoSpedZorv::kRoleCodigo).toInt(), 12);
    // Only a checked plan whose statement opens with a balance, and is not a
    // CPC 26 structure, offers the annual opening balance.
    t->clbPlanoFormula->item(0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(t->ckSaldoAnteriorAnualDFC->isEnabled());
    t->clbPlanoFormula->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(t->ckSaldoAnteriorAnualDFC->isEnabled());
    t->clbPlanoFormula->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(t->ckSaldoAnteriorAnualDFC->isEnabled());
}

// The signatories on offer leave out two of the four accountants: code 20, whose qualification is
// 1, and code 30, who is the company's own accountant according to its reference record.
TEST_P(ExportacaoSpedZorvTest, ContadoresDoTermoQueNaoSaoOContadorDaEmpresa)
{
    Connection &c = conn();
    for (const auto &[codigo, nome, qualificacao] :
         {std::tuple{12, "Bruno Termo", 2}, std::tuple{15, "Carla Auditora", 3}, std::tuple{20, "Dora Contadora", 1},
          std::tuple{30, "Edu Da Empresa", 2}})
        Sql::exec(c, QStringLiteral("INSERT INTO TCONTADOR_PADRAO (BDCODCONT, BDNOMECONT, BDQUALIFICACAOSOC) VALUES (?, ?, ?)"),
                  {codigo, QString::fromUtf8(nome), qualificacao});
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODCONT) "
                                "VALUES (1, 202001, 'Empresa 1', 10, 30)"));
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_EQ(itensLista(t->clbContadores),
              (QStringList{QStringLiteral("12 - Bruno Termo"), QStringLiteral("15 - Carla Auditora")}));
    // Listed but unticked accountants give an empty string, and the ticked ones are joined by
    // commas in list order.
    EXPECT_EQ(t->ContadoresSelecionados(), QString());
    t->clbContadores->item(0)->setCheckState(Qt::Checked);
    t->clbContadores->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(t->ContadoresSelecionados(), QStringLiteral("12,15"));
}

TEST_P(ExportacaoSpedZorvTest, NotasExplicativasComNenhumPrimeiro)
{
    Connection &c = conn();
    // Of the three notes just the first qualifies: the second has model 1, and the third has no
    // text and is stored with a null.
    for (const auto &[chave, nome, modelo, texto] :
         {std::tuple{7, "Notas 2023", 0, "{\\rtf1 x}"}, std::tuple{3, "Carta", 1, "{\\rtf1 y}"},
          std::tuple{9, "Sem texto", 0, ""}})
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_BASE_TNOTAEXPLICATIVA (BDCHAVE, BDNOME, BDMODELO, BDTEXTO) "
                                    "VALUES (?, ?, ?, ?)"),
                  {chave, QString::fromUtf8(nome), modelo, *texto ? QVariant(QString::fromUtf8(texto)) : QVariant()});
    {
        // Without the note report nothing but "[Nenhum]" is offered.
        ScreenDriver d;
        // This screen is opened and closed before the report class exists in the registry. The
        // list is filled when the screen opens, so the second half of the test needs a new one.
        auto *t = abre(d, 0);
        EXPECT_EQ(itensCombo(t->cbNotaExplicativa), QStringList{QStringLiteral("[Nenhum]")});
    }
    ASSERT_TRUE(RegisterClass<TfrTelaGravadora>(QStringLiteral("TfrRelGeradorNotaExplicativa")));
    // Adding the name here makes TearDown unregister it. Left registered, the class would change
    // the result of later tests that expect just "[Nenhum]".
    m_registradas << QStringLiteral("TfrRelGeradorNotaExplicativa");
    ScreenDriver d;
    auto *t = abre(d, 0);
    EXPECT_EQ(itensCombo(t->cbNotaExplicativa), (QStringList{QStringLiteral("[Nenhum]"), QStringLiteral("Notas 2023")}));
    // Each item keeps the note's key padded to four digits, so key 7 becomes "0007", and "0000"
    // stands for no note.
    EXPECT_EQ(t->cbNotaExplicativa->itemData(0).toString(), QStringLiteral("0000"));
    EXPECT_EQ(t->cbNotaExplicativa->itemData(1).toString(), QStringLiteral("0007"));
    EXPECT_EQ(t->cbNotaExplicativa->currentIndex(), 0);
}

// ---------------------------------------------------------------------------------------------------
// Dependent fields
// ---------------------------------------------------------------------------------------------------

TEST_P(ExportacaoSpedZorvTest, TipoDaECDDaSCPSoComAFormaSOuDepoisDe2014)
{
    const QString recusa = QStringLiteral(
        "Somente poderá selecionar essa opção quando a forma de escrituração for \"S - Escrituração SCP mantida pelo "
        "Sócio Ostensivo\"");
    struct Caso {
        int forma;
        QString ini;
        int tipoFinal;
    };
    // Form 0 in 2013 is refused and the type falls back to 0. Form 4, the S form, is accepted in
    // 2014, and in 2015 the type is accepted with form 0 as well.
    for (const Caso &c : {Caso{0, QStringLiteral("01/01/2013"), 0}, Caso{4, QStringLiteral("01/01/2014"), 2},
                          Caso{0, QStringLiteral("01/01/2015"), 2}}) {
        SCOPED_TRACE(c.ini.toStdString());
        ScreenDriver d;
        auto *t = abre(d);
        periodo(d, c.ini);
        t->cbEscrituracao->setCurrentIndex(c.forma);
        // Changing the form may report something of its own. Dropping it here leaves just the
        // answer to the type for the check below.
        d.takeMessages();
        t->cbTipoECD->setCurrentIndex(2);
        EXPECT_EQ(t->cbTipoECD->currentIndex(), c.tipoFinal);
        EXPECT_EQ(d.takeMessages(), c.tipoFinal == 0 ? QStringList{recusa} : QStringList{});
        // Both SCP fields follow the type that was finally accepted, so a refused choice must
        // leave them disabled.
        EXPECT_EQ(t->edCodEmpSCP->isEnabled(), c.tipoFinal == 2);
        EXPECT_EQ(t->edCNPJSCP->isEnabled(), c.tipoFinal == 2);
    }
}

TEST_P(ExportacaoSpedZorvTest, CnpjDaSociaOstensivaNaoPodeSerODaEmpresa)
{
    ScreenDriver d;
    auto *t = abre(d);
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
    t->cbTipoECD->setCurrentIndex(2);
    // Typed without punctuation while the company's record has it: 11222333000181 and
    // 11.222.333/0001-81 must count as the same number.
    t->edCNPJSCP->setText(QStringLiteral("11222333000181"));
    EXPECT_FALSE(t->edCNPJSCPValidar());
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("O CNPJ da Sócia Ostensiva não poderá ser o mesmo da empresa "
                                                           "que está sendo exportada.")});
    t->edCNPJSCP->setText(QStringLiteral("99888777000100"));
    EXPECT_TRUE(t->edCNPJSCPValidar());
    // Back to type 0: the SCP fields are cleared.
    t->cbTipoECD->setCurrentIndex(0);
    EXPECT_FALSE(t->edCNPJSCP->isEnabled());
    EXPECT_TRUE(t->edCodEmpSCP->text().isEmpty());
}

// The nature of the book follows the form of bookkeeping as long as the field holds one of the
// screen's own texts. Form 5 brings the RAS text and locks the field; form 6 brings the INV text
// and opens the stock account; form 0 restores the default text.
TEST_P(ExportacaoSpedZorvTest, FormaDeEscrituracaoMudaANaturezaDoLivro)
{
    ScreenDriver d;
    auto *t = abre(d);
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
    t->cbEscrituracao->setCurrentIndex(5);
    EXPECT_EQ(t->edNatLivro->text(), TfrExportacaoSpedZorv::C_NATUREZA_RAS);
    EXPECT_FALSE(t->edNatLivro->isEnabled());
    t->cbEscrituracao->setCurrentIndex(6);
    EXPECT_EQ(t->edNatLivro->text(), TfrExportacaoSpedZorv::C_NATUREZA_INV);
    EXPECT_TRUE(t->edCTAESTOQUE->isEnabled());
    t->cbEscrituracao->setCurrentIndex(0);
    EXPECT_EQ(t->edNatLivro->text(), TfrExportacaoSpedZorv::C_NATUREZA_PADRAO);
    EXPECT_FALSE(t->edCTAESTOQUE->isEnabled());
    // A nature the user wrote stays.
    t->edNatLivro->setText(QStringLiteral("LIVRO DIÁRIO GERAL"));
    t->cbEscrituracao->setCurrentIndex(1);
    EXPECT_EQ(t->edNatLivro->text(), QStringLiteral("LIVRO DIÁRIO GERAL"));
    EXPECT_TRUE(d.messages().isEmpty());
    // Forms valid only from some year inform and keep the choice.
    periodo(d, QStringLiteral("01/01/2013"));
    t->cbEscrituracao->setCurrentIndex(5);
    EXPECT_EQ(d.takeMessages().last(), QStringLiteral("A forma de escrituração informada é válida apenas para "
                                                      "declarações a partir do ano-calendário 2014"));
}

// The three J100 groupings exclude each other: ticking one disables the other two, and unticking
// it frees them all.
TEST_P(ExportacaoSpedZorvTest, AgrupamentoDoJ100UmDeCadaVez)
{
    ScreenDriver d;
    auto *t = abre(d);
    const QList<QCheckBox *> caixas{t->ckAgruparPorCNPJ, t->ckAgruparApenasCpf, t->ckAgruparApenasCnpj};
    for (QCheckBox *ck : caixas)
        EXPECT_TRUE(ck->isEnabled());
    // A click passes through the same path as the user's mouse, including the signals for a click
    // that setChecked would not send.
    t->ckAgruparApenasCpf->click();
    EXPECT_FALSE(t->ckAgruparPorCNPJ->isEnabled());
    EXPECT_TRUE(t->ckAgruparApenasCpf->isEnabled());
    EXPECT_FALSE(t->ckAgruparApenasCnpj->isEnabled());
    t->ckAgruparApenasCpf->click();
    for (QCheckBox *ck : caixas)
        EXPECT_TRUE(ck->isEnabled());
    // A J100 formula plan groups by itself.
    t->ckAgruparPorCNPJ->click();
    // The grouping by CNPJ was ticked just before, so the loop below also proves that a J100 plan
    // removes an existing tick and does not merely disable the boxes.
    t->edPlanoJ100->setText(QStringLiteral("4"));
    t->controlaAgrupaJ100();
    for (QCheckBox *ck : caixas) {
        EXPECT_FALSE(ck->isEnabled());
        EXPECT_FALSE(ck->isChecked());
    }
}

TEST_P(ExportacaoSpedZorvTest, DemonstracaoDoJ210DecideOPlanoEAConta)
{
    ScreenDriver d;
    auto *t = abre(d);
    struct Caso {
        int tipo;
        bool plano, conta;
    };
    // Type 1 accepts a plan or an account, type 2 accepts a plan alone, and type 0 needs neither.
    for (const Caso &c : {Caso{1, true, true}, Caso{2, true, false}, Caso{0, false, false}}) {
        SCOPED_TRACE(c.tipo);
        t->cbTipoDemons->setCurrentIndex(c.tipo);
        EXPECT_EQ(t->edPlanoJ210->isEnabled(), c.plano);
        EXPECT_EQ(t->edCtaDLPA->isEnabled(), c.conta);
    }
    // DLPA: a plan or an account, never both.
    t->pgRegistros->setCurrentWidget(t->tsDemonstracoes);
    t->cbTipoDemons->setCurrentIndex(1);
    d.type(QStringLiteral("edCtaDLPA"), QStringLiteral("11"));
    EXPECT_FALSE(t->edPlanoJ210->isEnabled());
    // Emptying the account gives the plan back, so a user who began with the wrong one is not
    // locked out of the other.
    d.type(QStringLiteral("edCtaDLPA"), QString());
    EXPECT_TRUE(t->edPlanoJ210->isEnabled());
}

TEST_P(ExportacaoSpedZorvTest, ApuracaoTrimestralLiberaOsAnuais)
{
    ScreenDriver d;
    auto *t = abre(d);
    t->cbApuracao->setCurrentIndex(1);
    EXPECT_TRUE(t->ckExportarAnual->isEnabled());
    EXPECT_TRUE(t->ckExportarAnualDemonstrativo->isEnabled());
    // Ticked first, so that the return to annual assessment has to clear the box as well as
    // disable it.
    t->ckExportarAnual->setChecked(true);
    t->cbApuracao->setCurrentIndex(0);
    EXPECT_FALSE(t->ckExportarAnual->isEnabled());
    EXPECT_FALSE(t->ckExportarAnual->isChecked());
}

TEST_P(ExportacaoSpedZorvTest, TabPassaDeUmaAbaParaAOutra)
{
    ScreenDriver d;
    auto *t = abre(d);
    // The year matters here: the consolidating box is enabled from 2019 on, and a disabled box
    // could not take the focus this test begins with.
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
    d.takeMessages();
    // The last field of "Abertura" that takes the focus (the group code is
    // disabled), then the first of "Adicionais".
    d.focus(QStringLiteral("ckEscrituracaoConsolidadora"));
    d.tab();
    // Tab on the last usable field must turn the page and land on the first field of the next one,
    // and Shift+Tab must lead back to exactly the field it came from.
    EXPECT_EQ(t->pgRegistros->currentWidget(), t->tsAdicionais);
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbTipoECD"));
    d.shiftTab();
    EXPECT_EQ(t->pgRegistros->currentWidget(), t->tsAbertura);
    EXPECT_EQ(d.focusedName(), QStringLiteral("ckEscrituracaoConsolidadora"));
    // Disabled fields are passed over: from the SCP type straight to the size.
    t->pgRegistros->setCurrentWidget(t->tsAdicionais);
    ASSERT_TRUE(t->tsAdicionais->isVisible());
    d.focus(QStringLiteral("cbTipoECD"));
    d.tab();
    EXPECT_EQ(d.focusedName(), QStringLiteral("cbPorte"));
    // Choosing a tab with the focus on another shows the tab chosen.
    t->pgRegistros->setCurrentWidget(t->tsAssinatura);
    EXPECT_TRUE(t->tsAssinatura->isVisible());
    EXPECT_EQ(t->pgRegistros->currentIndex(), 3);
    EXPECT_TRUE(d.messages().isEmpty());
}

// ---------------------------------------------------------------------------------------------------
// J800 and J801 attachments
// ---------------------------------------------------------------------------------------------------

TEST_P(ExportacaoSpedZorvTest, AnexoRtfEntraUmaVezNaLista)
{
    ScreenDriver d;
    auto *t = abre(d);
    t->pgRegistros->setCurrentWidget(t->tsDemonstracoes);
    const QString dfc = rtf(QStringLiteral("dfc.rtf"));
    // The document type gives the attachment its prefix: index 1 writes "002", and index 3, used
    // further down, writes "010".
    t->cbTipoDocumento->setCurrentIndex(1);
    d.fill(QStringLiteral("edDocumento"), dfc);
    EXPECT_EQ(itensLista(t->clbListaArquivos), QStringList{QStringLiteral("002 - ") + dfc});
    EXPECT_EQ(t->clbListaArquivos->item(0)->checkState(), Qt::Checked);
    // The same file again, even under another case, is already attached.
    d.fill(QStringLiteral("edDocumento"), dfc);
    // The refusal leaves the list as it was, with one line for the file.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("O arquivo selecionado já se encontra anexado!")});
    EXPECT_EQ(t->clbListaArquivos->count(), 1);
    // A note file takes its type.
    const QString notas = rtf(QStringLiteral("notas.rtf"));
    t->cbTipoDocumento->setCurrentIndex(3);
    d.fill(QStringLiteral("edDocumento"), notas);
    EXPECT_EQ(t->clbListaArquivos->item(1)->text(), QStringLiteral("010 - ") + notas);
    // Delete asks first.
    t->clbListaArquivos->item(0)->setSelected(true);
    // The answer is queued first because the question comes up while the Delete key is being
    // handled.
    d.answer(mrYes);
    d.focus(QStringLiteral("clbListaArquivos"));
    d.key(Qt::Key_Delete);
    EXPECT_EQ(itensLista(t->clbListaArquivos), QStringList{QStringLiteral("010 - ") + notas});
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Deseja excluir o anexo selecionado?")});
}

// A file is judged by its content and not by its extension. A wrong one is refused with a message,
// a missing one is dropped in silence, and in both cases the field is emptied and nothing is
// attached.
TEST_P(ExportacaoSpedZorvTest, ArquivoQueNaoERtfOuNaoExisteELimpo)
{
    ScreenDriver d;
    auto *t = abre(d);
    t->pgRegistros->setCurrentWidget(t->tsDemonstracoes);
    d.fill(QStringLiteral("edDocumento"), rtf(QStringLiteral("falso.rtf"), QByteArrayLiteral("texto simples")));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Não é um arquivo rtf válido. Favor verificar.")});
    EXPECT_TRUE(t->edDocumento->text().isEmpty());
    d.fill(QStringLiteral("edDocumento"), m_dir.filePath(QStringLiteral("nao_existe.rtf")));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_TRUE(t->edDocumento->text().isEmpty());
    EXPECT_EQ(t->clbListaArquivos->count(), 0);
}

// ---------------------------------------------------------------------------------------------------
// Diary-book number
// ---------------------------------------------------------------------------------------------------

TEST_P(ExportacaoSpedZorvTest, LivroSeguinteAoDoMesAnteriorAoInicio)
{
    // The start is 01/01/2023, so the month before it lies in the previous year: 202212, and not
    // 202300.
    livro(12, 202212);
    livro(20, 202211); // another month: not the month before the start
    ScreenDriver d;
    auto *t = abre(d);
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
    // Entering the field is what proposes the number: last book 12 plus 1 gives 13. Book 20 is
    // higher but belongs to November and must not count.
    d.focus(QStringLiteral("edNumeroLivroDiario"));
    EXPECT_EQ(t->edNumeroLivroDiario->GetValorInteger(), 13);
    EXPECT_TRUE(t->existeNumeroLivroECD());
    // Without a book the month before, the number typed stays.
    periodo(d, QStringLiteral("01/02/2023"));
    t->edNumeroLivroDiario->SetValorInteger(4);
    EXPECT_FALSE(t->existeNumeroLivroECD());
    EXPECT_EQ(t->edNumeroLivroDiario->GetValorInteger(), 4);
}

// A book number may be used again just for the reference it already has. Book 13 belongs to 202112
// and is refused, book 14 belongs to 202312, the end of this very period, and book 15 is free.
TEST_P(ExportacaoSpedZorvTest, NumeroDeLivroJaCadastradoEmOutraReferencia)
{
    livro(13, 202112);
    livro(14, 202312);
    ScreenDriver d;
    auto *t = abre(d);
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
    struct Caso {
        int numero;
        bool recusa;
    };
    for (const Caso &c : {Caso{13, true}, Caso{14, false}, Caso{15, false}}) {
        SCOPED_TRACE(c.numero);
        t->edNumeroLivroDiario->SetValorInteger(c.numero);
        // True means refused here: the result tells that the number is taken by another reference,
        // which the message shows as 12/2021.
        EXPECT_EQ(t->GetReferenciaLivroECD(), c.recusa);
        EXPECT_EQ(d.takeMessages(),
                  c.recusa ? QStringList{QStringLiteral("Para esta empresa este número de livro já está cadastrado na "
                                                        "referência 12/2021, por este motivo o cadastro não será "
                                                        "realizado. Favor verificar.")}
                           : QStringList{});
    }
}

// The number is demanded just for a definitive ECD. The method returns true when the number is
// missing, and it then shows the message and puts the focus on the field.
TEST_P(ExportacaoSpedZorvTest, EcdDefinitivaExigeONumeroDoLivro)
{
    ScreenDriver d;
    auto *t = abre(d);
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
    EXPECT_FALSE(t->DeveInformarNumLivro());
    d.click(QStringLiteral("ckECDDefinitiva"));
    // Zero and an empty field must be treated alike, since the screen itself opens with "0".
    for (const QString &texto : {QStringLiteral("0"), QString()}) {
        t->edNumeroLivroDiario->setText(texto);
        EXPECT_TRUE(t->DeveInformarNumLivro());
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Informe o número de livro para a ECD Definitiva.")});
        EXPECT_EQ(d.focused(), t->edNumeroLivroDiario);
    }
    t->edNumeroLivroDiario->SetValorInteger(1);
    EXPECT_FALSE(t->DeveInformarNumLivro());
}

// ---------------------------------------------------------------------------------------------------
// Toolbar and findings
// ---------------------------------------------------------------------------------------------------

TEST_P(ExportacaoSpedZorvTest, F6AbreAPreparacaoConformeOAno)
{
    struct Caso {
        int ano;
        QString tela;
        int entradas;
    };
    // Up to 2013 the key opens the preparation of the Sped accounts with three entries, and from
    // 2014 the one of the ECF reference accounts with eight.
    for (const Caso &c : {Caso{2013, QStringLiteral("TfrConfiguraPreparacaoContasSped"), 3},
                          Caso{2014, QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"), 8}}) {
        SCOPED_TRACE(c.ano);
        aberturas().clear();
        ScreenDriver d;
        auto *t = abre(d);
        periodo(d, QStringLiteral("01/01/%1").arg(c.ano), QStringLiteral("31/12/%1").arg(c.ano));
        d.key(Qt::Key_F6);
        // Stops the case here if nothing was opened, because first() on an empty list is not
        // allowed.
        ASSERT_EQ(aberturas().size(), 1);
        const Abertura &a = aberturas().first();
        EXPECT_EQ(a.tela, c.tela);
        EXPECT_EQ(a.lista.Count(), c.entradas);
        EXPECT_EQ(a.lista.Integer(0), 10); // the company's chart
        if (c.entradas == 8) {
            // The date goes as the control itself and not as a copy of its value, so this
            // comparison is by pointer.
            EXPECT_EQ(a.lista.Obj(1), t->edDataIni);
            EXPECT_EQ(a.lista.Integer(3), 1);
            EXPECT_EQ(a.lista.As<TString_QZM>(5)->GetValor(), QStringLiteral("1,4"));
            EXPECT_EQ(a.lista.Obj(6), t->ckExportaZeradas);
        } else {
            EXPECT_EQ(a.lista.Integer(1), 1);
            EXPECT_EQ(a.lista.Obj(2), t->edDataIni);
        }
        EXPECT_TRUE(d.messages().isEmpty());
    }
}

TEST_P(ExportacaoSpedZorvTest, PreparacaoSemEmpresaOuPeriodoAvisaENaoAbre)
{
    ScreenDriver d;
    auto *t = abre(d, 0);
    t->spPlanoSpedClick();
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    // Now the company is there but the period is not, so the second message must be the one about
    // the period. The company is checked first.
    t->spPlanoSpedClick();
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("Informe uma empresa para preparar as contas para exportação"),
                                             QStringLiteral("Informe um período válido para preparar as contas para "
                                                            "exportação")}));
    EXPECT_TRUE(aberturas().isEmpty());
}

// Opening the I157 screen needs a company. It is handed the export screen's own controls and value
// holders, along with managers that are created for the company and kept while it stays the same.
TEST_P(ExportacaoSpedZorvTest, I157AbreComOsGerentesDaEmpresa)
{
    ScreenDriver d;
    auto *t = abre(d, 0);
    t->spI157Click();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Empresa não informada.")});
    d.fill(QStringLiteral("edCODEMP"), QStringLiteral("1"));
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
    t->rgContabilizacao->SetItemIndex(1);
    t->spI157Click();
    ASSERT_EQ(aberturas().size(), 1);
    const TListaObj &l = aberturas().first().lista;
    EXPECT_EQ(aberturas().first().tela, QStringLiteral("TfrExportacaoI157"));
    EXPECT_EQ(l.Count(), 8);
    EXPECT_EQ(l.Obj(1), t->cbEscrituracao);
    EXPECT_EQ(l.Obj(3), t->edCODEMP);
    EXPECT_EQ(l.Integer(4), 2);
    // The plan and the file travel as the export screen's own holder objects; these are the
    // holders whose values are later restored with a saved export.
    EXPECT_EQ(l.Obj(6), t->FPlanoI157);
    EXPECT_EQ(l.Obj(7), t->FArquivo157);
    // The same company keeps its managers; they carry the export's period.
    QObject *gerente = l.Obj(2);
    // Two null pointers would be equal, and the comparison after the second opening would then
    // prove nothing.
    ASSERT_NE(gerente, nullptr);
    t->spI157Click();
    EXPECT_EQ(aberturas().last().lista.Obj(2), gerente);
}

// The account number is read from the finding's text, and 0 means that there is none. It must
// follow "A conta " and be followed by " - " or the end of the text: "A conta 7" gives 7, while "A
// conta 45, pertence" gives 0 because of the comma, and X1 is no number.
TEST(ExportacaoSpedZorvRegras, NumeroDaContaDeUmaInconsistencia)
{
    struct Caso {
        const char *texto;
        int conta;
    };
    for (const Caso &c : {Caso{"A conta 123 - 1.01 - Caixa, está vinculada", 123},
                          Caso{"A conta 45, pertence ao grupo", 0}, Caso{"A conta 7", 7},
                          Caso{"No cadastro do contador não foi informado o CRC.", 0},
                          Caso{"A data do plano de contas informada deve ser menor que a data inicial.", 0},
                          Caso{"A conta X1 - Caixa", 0}, Caso{"Existem lançamentos sem transação.", 0}}) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TfrExportacaoSpedZorv::NumeroContaInconsistencia(QString::fromUtf8(c.texto)), c.conta);
    }
}

// Double-clicking a finding opens the screen where it can be corrected, chosen by the finding's
// text. A finding without an account number opens nothing here. One about an option that is not
// ticked opens the chart at the account, and one about a missing preparation opens the preparation
// screen.
TEST_P(ExportacaoSpedZorvTest, DuploCliqueNaInconsistenciaAbreATelaQueCorrige)
{
    ScreenDriver d;
    auto *t = abre(d);
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
    t->inInconsistencias_QZMExecuteItem(
        QStringLiteral("A data do plano de contas informada deve ser menor que a data inicial."));
    EXPECT_TRUE(aberturas().isEmpty());
    t->inInconsistencias_QZMExecuteItem(QStringLiteral(
        "A conta 11 - 1.1.01.001 - Caixa, está vinculada ao grupo “Contas de compensação”, mas a opção correspondente "
        "não está marcada na aba “Adicionais”. Para evitar erros no Sped ECD, marque a opção com um duplo clique."));
    t->inInconsistencias_QZMExecuteItem(QStringLiteral(
        "A conta 12 - 1.1.01.002 - Banco, pertence ao grupo “Contas de compensação”, mas não está preparada no grupo "
        "correspondente. Para evitar erros no Sped ECD, ajuste com um duplo clique."));
    // The date finding has added nothing, so the two openings belong to the two account findings,
    // in the order they were run.
    ASSERT_EQ(aberturas().size(), 2);
    EXPECT_EQ(aberturas().at(0).tela, QStringLiteral("TfrCadContasPlanoContas"));
    EXPECT_EQ(aberturas().at(0).lista.Integer(0), 10);
    EXPECT_EQ(aberturas().at(0).lista.Integer(1), 11);
    const TListaObj &prep = aberturas().at(1).lista;
    EXPECT_EQ(aberturas().at(1).tela, QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"));
    // One entry more than the eight that F6 sends: the last one carries the account, 12, so that
    // the screen can go straight to it. Entries 3 and 5 differ from those of F6 too.
    EXPECT_EQ(prep.Count(), 9);
    EXPECT_EQ(prep.Integer(3), 0);
    EXPECT_EQ(prep.As<TString_QZM>(5)->GetValor(), QStringLiteral("1"));
    EXPECT_EQ(prep.Integer(8), 12);
    EXPECT_TRUE(d.messages().isEmpty());
}

// No class is registered under the query screen's name, neither by the recorder nor by this test,
// so the button must explain that instead of failing.
TEST_P(ExportacaoSpedZorvTest, ConsultaDeExportacoesAindaNaoInstalada)
{
    ScreenDriver d;
    auto *t = abre(d);
    t->spConsultaClick();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A tela TfrConsultaExportacaoECD não está disponível: o "
                                                           "módulo que a registra não está carregado.")});
}

// ---------------------------------------------------------------------------------------------------
// Saved values
// ---------------------------------------------------------------------------------------------------

TEST_P(ExportacaoSpedZorvTest, ValoresDoI157GuardadosComAExportacaoEDevolvidos)
{
    ScreenDriver d;
    auto *t = abre(d);
    Connection &c = conn();
    const QString tela = QStringLiteral("frExportacaoSpedZorv");
    // All three values are stored under this one sequence, and the later loading uses the same
    // number to find them again.
    const int seq = TEXPORTACAO_ITEMSTELA_CONFIGMGR::GetChaveServidor(c, 1, tela);
    // The apostrophe in the path is there to show that it survives being written and read back
    // unchanged.
    const QString arquivo = QStringLiteral("/tmp/ECD d'Ávila 2022.txt");
    t->AddValorI157(QStringLiteral("edPlanoI157"), QStringLiteral("3"), seq);
    t->AddValorI157(QStringLiteral("edArquivo"), arquivo, seq);
    t->AddValorI157(QStringLiteral("edPlanoI157"), QStringLiteral("4"), seq); // replaces
    // Three calls but two names: the second value for edPlanoI157 has replaced the first, so two
    // rows remain.
    EXPECT_EQ(Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEXPORTACAO_ITEMSTELA_CONFIG WHERE BDCODEMP = 1 AND "
                                            "BDSEQUENCIA = ?"),
                          {seq})
                  .toInt(),
              2);

    // Both boxes are put in the state opposite to the one expected, so the checks after loading
    // cannot pass by chance: a ticked box has to become enabled, and an unticked one disabled.
    t->ckEstruturaJ150L8->setEnabled(false);
    t->ckEstruturaJ150L8->setChecked(true);
    t->ckAgruparPorCNPJ->setChecked(false);
    t->ckAgruparPorCNPJ->setEnabled(true);
    // The caller owns the object returned, which is why the test deletes it at the end.
    TDadosAdicionais *dados = t->CreateDadosAdicionais();
    EXPECT_EQ(dados->Tela, QStringLiteral("TfrExportacaoSpedZorv"));
    EXPECT_EQ(dados->Caption, QStringLiteral("Consulta de exportações para o Sped ECD"));
    EXPECT_EQ(dados->Empresa, 1);
    EXPECT_EQ(dados->Diretorio, t->edArquivo);
    t->AfterLoadDadosAdicionais(1, seq);
    // The plan was saved as the text "4" and comes back as a number, in the same holder that is
    // handed to the I157 screen.
    EXPECT_EQ(t->FPlanoI157->GetValor(), 4);
    EXPECT_EQ(t->FArquivo157->GetValor(), arquivo);
    EXPECT_TRUE(t->ckEstruturaJ150L8->isEnabled());
    EXPECT_FALSE(t->ckAgruparPorCNPJ->isEnabled());
    delete dados;
}

// The four tabs as the accountant sees them (written only when
// ZORV_SCREENSHOTS names a folder).
TEST_P(ExportacaoSpedZorvTest, ImagensDasQuatroAbas)
{
    // The pictures are taken once, on the other backend, because the screen would look the same on
    // both and the second set would overwrite the first.
    if (qEnvironmentVariableIsEmpty("ZORV_SCREENSHOTS") || isPostgreSQL())
        GTEST_SKIP() << "ZORV_SCREENSHOTS not set";
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, "
                                     "BDTIPFOR) VALUES (12, 'DFC', 'Fluxo de caixa', 10, 2)"));
    ScreenDriver d;
    auto *t = abre(d);
    t->resize(1100, 720);
    periodo(d, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
    // The names follow the order of the tabs, since the loop uses the same index for the tab and
    // for the picture.
    const char *nomes[] = {"ecd_1_abertura", "ecd_2_adicionais", "ecd_3_demonstracoes", "ecd_4_assinatura"};
    for (int i = 0; i < 4; ++i) {
        t->pgRegistros->setCurrentIndex(i);
        // The new page has to be laid out and painted before the picture is taken, otherwise it
        // could still show the previous tab.
        ScreenDriver::processEvents();
        t->pgRegistros->tabBar()->repaint();
        EXPECT_FALSE(d.screenshot(QString::fromLatin1(nomes[i]), t).isEmpty());
    }
    d.takeMessages();
}

// Instantiates the suite for the backends. The plain TEST cases of the rules do not depend on it
// and run once.
ZORV_ON_EACH_BACKEND(ExportacaoSpedZorvTest);

// ---------------------------------------------------------------------------------------------------
// Core rules
// ---------------------------------------------------------------------------------------------------

TEST(ExportacaoSpedZorvRegras, ItensDeAnexoECodigosDeContadores)
{
    // Just the code is taken from the type's text; the description gives way to the path of the
    // file.
    EXPECT_EQ(ecdtela::ItemAnexo(QStringLiteral("010 - Notas Explicativas"), QStringLiteral("/a/b - c.rtf")),
              QStringLiteral("010 - /a/b - c.rtf"));
    // The path contains " - " itself, so the item must be split at the first separator and not at
    // the last.
    EXPECT_EQ(ecdtela::ArquivoDoItem(QStringLiteral("010 - /a/b - c.rtf")), QStringLiteral("/a/b - c.rtf"));
    // The code in front is ignored and the paths are compared without regard to case.
    EXPECT_TRUE(ecdtela::AnexoNaLista({QStringLiteral("001 - /A/X.RTF")}, QStringLiteral("/a/x.rtf")));
    EXPECT_FALSE(ecdtela::AnexoNaLista({QStringLiteral("001 - /a/x.rtf")}, QStringLiteral("/a/y.rtf")));
    // A hyphen without blanks inside a name does not end the code: what counts is the part before
    // " - ".
    EXPECT_EQ(ecdtela::CodigosContadores({QStringLiteral("12 - Ana"), QStringLiteral("15 - Bia-Souza")}),
              QStringLiteral("12,15"));
    EXPECT_EQ(ecdtela::CodigosContadores({}), QString());
    // A chart of one level yields no "Nível" lines, because the numbered ones begin at 2.
    EXPECT_EQ(ecdtela::ItensNiveis(1), QStringList{QStringLiteral("Analíticas")});
}

} // namespace
} // namespace zorv::test
