// What every complement screen owes the entry screen that opens it, checked
// on each screen opened by its class name: it reads the record its opener
// filled and keeps to the record's side, edits only that side's row and only
// in memory (the entry manager posts it), refuses to close as it must,
// writes back through the owner's IRecebeComplementos and, when asked,
// changes nothing.

#include "ledger/uRazaoAuxiliarSubcontas.h"
#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "tests/support/ComplementosDuplos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestPrinters.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace zorv;
using namespace zorv::teste;

namespace {

constexpr int kContratoEmpresa = 1;
constexpr qint64 kContratoChave = 77;
constexpr int kContratoParticipante = 101;

// An owner that takes the write-backs, as the entry screen does.
class ContratoDono : public QWidget, public IRecebeComplementos {
public:
    int empreendimento = -1;
    int unidade = -1;
    QString adquirente;
    QString contrato;
    bool copiar = false;
    Currency valorCopiar;
    int produtorRuralFechado = 0;
    void setEmpreendimento(int c) override { empreendimento = c; }
    void setUnidImobiliaria(int c) override { unidade = c; }
    void setAdquirente(const QString &a) override { adquirente = a; }
    void setContrato(const QString &c) override { contrato = c; }
    void setCopiarProdutorRural(bool c) override { copiar = c; }
    void setValorCopiarProdutorRural(const Currency &v) override { valorCopiar = v; }
    void ComplementoProdutorRuralFechado() override { ++produtorRuralFechado; }
};

// One screen of the suite.
struct CasoContrato {
    const char *nome;        // test-name suffix
    const char *classe;
    int lado;                // -1: the screen takes the entry screen's parameter array
    const char *tabela;
    QVariantMap campos;      // what the user types into the side's row
    QStringList recusas;     // refusals, in order, before the script is completed
};

void PrintTo(const CasoContrato &c, std::ostream *os) { *os << c.nome; }

class ComplementosContrato : public ::testing::TestWithParam<CasoContrato> {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<TestDatabase>("sqlite");
        Connection::setDefaultConnection(&m_db->connection());
        auto s = std::make_unique<ScriptedDialogs>();
        m_dialogos = s.get();
        m_dialogosAnteriores = setDialogService(std::move(s));
        m_duplos = std::make_unique<ComplementosDuplos>();

        m_dono = new ContratoDono;
        m_lancamento = TLancamentoMGR::CreateMgr(m_dono, true);
        m_y620 = TZORV_EMPRESAS_TLY620MGR::CreateMgr(m_dono);
        m_y570 = TZORV_EMPRESAS_TLAN_Y570MGR::CreateMgr(m_dono);
        m_incorp = TZORV_EMPRESAS_TLINCORPMGR::CreateMgr(m_dono);
        m_desif = TZORV_EMPRESAS_TLDESIFMGR::CreateMgr(m_dono);
        m_carneLeao = TLancamentoCarneLeaoMGR::CreateMgr(m_dono);
        m_pr = TZORV_EMPRESAS_TLPRMGR::CreateMgr(m_dono);
        m_lancamento->AddAggregateDAO({m_y620, m_y570, m_incorp, m_desif, m_carneLeao, m_pr});
        for (TComplementoLancamentoMGR *m : {static_cast<TComplementoLancamentoMGR *>(m_y620),
                                             static_cast<TComplementoLancamentoMGR *>(m_y570),
                                             static_cast<TComplementoLancamentoMGR *>(m_incorp),
                                             static_cast<TComplementoLancamentoMGR *>(m_desif),
                                             static_cast<TComplementoLancamentoMGR *>(m_carneLeao),
                                             static_cast<TComplementoLancamentoMGR *>(m_pr)})
            m->SelectLancamento(kContratoEmpresa, kContratoChave);

        // The entry screen's fields the parameter array refers to.
        auto edit = [this](const char *nome, int valor) {
            auto *e = new TEdit_Codigo_Search_QZM(m_dono);
            e->setObjectName(QLatin1String(nome));
            e->SetValorInteger(valor);
            return e;
        };
        m_edEmpresa = edit("edCODEMP", kContratoEmpresa);
        m_edDebito = edit("edDebito", 10);
        m_edCredito = edit("edCredito", 11);
        m_edValor = edit("edVALOR", 0);
        m_edChave = edit("edCHAVE", static_cast<int>(kContratoChave));
        m_edTerceiroD = edit("edCODTERCEIROD", kContratoParticipante);
    }

    void TearDown() override
    {
        delete m_dono;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_duplos.reset();
        setDialogService(std::move(m_dialogosAnteriores));
        Connection::setDefaultConnection(nullptr);
        m_db.reset();
    }

    // The side's manager of a side-bound screen, its record filled as the
    // entry screen fills it.
    TComplementoLancamentoMGR *gerenteDe(const CasoContrato &c)
    {
        const QString classe = QLatin1String(c.classe);
        if (classe == QLatin1String("TfrLancamentoY570")) {
            m_y570->Y570Values = {1, kContratoEmpresa, kContratoChave, 11, Currency::parseDb(QStringLiteral("1500.25"))};
            return m_y570;
        }
        if (classe == QLatin1String("TfrLancamentoCarneLeao")) {
            m_carneLeao->Values = {kContratoEmpresa, kContratoChave, c.lado, c.lado == 0 ? 10 : 11, kContratoParticipante};
            return m_carneLeao;
        }
        if (classe == QLatin1String("TfrLancamentoIncorporadoras")) {
            m_incorp->IncorpValues = {c.lado, kContratoEmpresa, kContratoChave, c.lado == 0 ? 10 : 11, true, true};
            return m_incorp;
        }
        if (classe == QLatin1String("TfrLancamentoDESIF")) {
            m_desif->DESIFValues = {c.lado, kContratoEmpresa, kContratoChave, c.lado == 0 ? 10 : 11};
            return m_desif;
        }
        return nullptr;
    }
    TComplementoLancamentoMGR *gerenteLinhas(const CasoContrato &c)
    {
        if (c.lado < 0)
            return QLatin1String(c.classe) == QLatin1String("TfrMetodoEquivalenciaPatrimonial")
                       ? static_cast<TComplementoLancamentoMGR *>(m_y620)
                       : static_cast<TComplementoLancamentoMGR *>(m_pr);
        return gerenteDe(c);
    }

    // A row of the other side, already there: the screen must leave it.
    void linhaOutroLado(TComplementoLancamentoMGR &m, int lado)
    {
        m.DataSet().SetFiltered(false);
        m.Append();
        m.FN("BDCODEMP").SetAsInteger(kContratoEmpresa);
        m.FN("BDCHAVE").SetAsInteger(kContratoChave);
        m.FN("BDDEBCRE").SetAsInteger(1 - lado);
        m.Post();
    }

    QPointer<TfrSimples_QZM> abre(const CasoContrato &c, bool somenteLeitura = false)
    {
        TListaObj params;
        if (c.lado < 0) {
            params.AddRef(m_lancamento).AddRef(m_edEmpresa).AddRef(m_edDebito).AddRef(m_edCredito).AddRef(m_edValor)
                .AddRef(m_edChave).AddRef(m_edTerceiroD);
            return TPackagesUtil::CarregaFormParamsObj(QLatin1String(c.classe), m_dono, params);
        }
        if (somenteLeitura)
            params.AddNew<TBoolean_QZM>(true);
        return TPackagesUtil::CarregaFormParamsObjListaDAO(QLatin1String(c.classe), m_dono,
                                                           {gerenteDe(c), m_lancamento}, params);
    }

    qint64 linhasGravadas(const char *tabela)
    {
        // The table name comes from the fixed list of cases.
        return Sql::scalar(m_db->connection(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)))
            .toLongLong();
    }

    std::unique_ptr<TestDatabase> m_db;
    ScriptedDialogs *m_dialogos = nullptr;
    std::unique_ptr<DialogService> m_dialogosAnteriores;
    std::unique_ptr<ComplementosDuplos> m_duplos;
    ContratoDono *m_dono = nullptr;
    TLancamentoMGR *m_lancamento = nullptr;
    TZORV_EMPRESAS_TLY620MGR *m_y620 = nullptr;
    TZORV_EMPRESAS_TLAN_Y570MGR *m_y570 = nullptr;
    TZORV_EMPRESAS_TLINCORPMGR *m_incorp = nullptr;
    TZORV_EMPRESAS_TLDESIFMGR *m_desif = nullptr;
    TLancamentoCarneLeaoMGR *m_carneLeao = nullptr;
    TZORV_EMPRESAS_TLPRMGR *m_pr = nullptr;
    TEdit_Codigo_Search_QZM *m_edEmpresa = nullptr, *m_edDebito = nullptr, *m_edCredito = nullptr,
                            *m_edValor = nullptr, *m_edChave = nullptr, *m_edTerceiroD = nullptr;
};

// Opened on a filled list, the screen keeps to the record's side, refuses
// while what it requires is missing, edits only its side's row in memory and
// writes back on closing.
TEST_P(ComplementosContrato, EditsOnlyItsSideInMemoryRefusesAndWritesBack)
{
    const CasoContrato &c = GetParam();
    TComplementoLancamentoMGR *m = gerenteLinhas(c);
    ASSERT_TRUE(m);
    if (c.lado >= 0)
        linhaOutroLado(*m, c.lado);
    const qint64 antes = linhasGravadas(c.tabela);

    // First close: the script leaves out what the screen requires.
    QPointer<TfrSimples_QZM> tela = abre(c);
    ASSERT_TRUE(tela) << m_dialogos->texts().join(QLatin1Char('\n')).toStdString();
    TfrComplementoDuplo *duplo = m_duplos->aberta();
    ASSERT_EQ(duplo, tela.data());
    const AberturaComplemento &a = m_duplos->aberturas().at(0);
    EXPECT_EQ(a.lado, c.lado);
    EXPECT_EQ(a.empresa, kContratoEmpresa);
    EXPECT_EQ(a.chave, kContratoChave);
    EXPECT_TRUE(a.temGerenteLado);
    EXPECT_TRUE(a.temLancamento) << "the entry manager travels as [1] / parameter [0]";
    EXPECT_FALSE(a.somenteLeitura);
    if (c.lado >= 0 && QLatin1String(c.classe) != QLatin1String("TfrLancamentoY570")) {
        EXPECT_EQ(a.filtro, complemento::FiltroLado(c.lado));
    }
    EXPECT_EQ(a.linhasLadoAoAbrir, 0) << "the other side's row is not this side's";
    if (a.incorp) {
        EXPECT_TRUE(a.empreendimentoHabilitado);
        EXPECT_TRUE(a.unidadeHabilitada);
    }

    for (const QString &recusa : c.recusas) {
        EXPECT_FALSE(duplo->Fecha()) << recusa.toStdString();
        ASSERT_FALSE(m_dialogos->texts().isEmpty());
        EXPECT_EQ(m_dialogos->texts().last(), recusa);
        // The user types what was missing, step by step.
        RoteiroComplemento &r = m_duplos->roteiro(QLatin1String(c.classe));
        if (recusa == complemento::kMsgEmpreendimentoObrigatorio)
            r.empreendimento = 5;
        else if (recusa == complemento::kMsgUnidadeObrigatoria) {
            r.unidade = 9;
            r.adquirente = QStringLiteral("João Pereira");
            r.contrato = QStringLiteral("CT-2024/031");
        } else
            r.campos = c.campos;
    }
    m_duplos->roteiro(QLatin1String(c.classe)).campos = c.campos;
    m_duplos->roteiro(QLatin1String(c.classe)).copiar = true;
    m_duplos->roteiro(QLatin1String(c.classe)).valorOriginal = Currency::parseDb(QStringLiteral("820.00"));
    const int mensagensAntes = static_cast<int>(m_dialogos->texts().size());
    ASSERT_TRUE(duplo->Fecha());
    EXPECT_EQ(m_dialogos->texts().size(), mensagensAntes) << "a complete screen closes without a word";
    EXPECT_EQ(m_duplos->aberturas().at(0).recusas, c.recusas);

    // Only the side's row changed, in memory.
    m->DataSet().SetFiltered(false);
    int linhasLado = 0, linhasOutro = 0;
    for (m->First(); !m->EOF(); m->Next()) {
        if (c.lado >= 0 && m->FN("BDDEBCRE").AsInteger() != c.lado) {
            ++linhasOutro;
            for (auto it = c.campos.begin(); it != c.campos.end(); ++it)
                EXPECT_TRUE(m->FN(it.key()).IsNull()) << "the other side's " << it.key().toStdString();
            continue;
        }
        ++linhasLado;
        EXPECT_EQ(m->FN("BDCODEMP").AsInteger(), kContratoEmpresa);
        EXPECT_EQ(m->FN("BDCHAVE").AsInteger(), kContratoChave);
        for (auto it = c.campos.begin(); it != c.campos.end(); ++it)
            EXPECT_EQ(m->FN(it.key()).AsVariant().toString(), it.value().toString()) << it.key().toStdString();
    }
    EXPECT_EQ(linhasLado, 1);
    EXPECT_EQ(linhasOutro, c.lado >= 0 ? 1 : 0);
    EXPECT_TRUE(m->UpdatesPending()) << "the rows wait for the entry manager";
    EXPECT_EQ(linhasGravadas(c.tabela), antes) << "a complement screen never posts by itself";

    const QString classe = QLatin1String(c.classe);
    if (classe == QLatin1String("TfrLancamentoY570")) {
        for (m->First(); !m->EOF(); m->Next()) {
            if (m->FN("BDDEBCRE").AsInteger() == 1) {
                EXPECT_EQ(m->FN("BDVLRIR").AsCurrency(), Currency::parseDb(QStringLiteral("1500.25")))
                    << "the entry value is proposed as the withheld amount";
            }
        }
    }
    if (classe == QLatin1String("TfrLancamentoCarneLeao")) {
        for (m->First(); !m->EOF(); m->Next()) {
            if (m->FN("BDDEBCRE").AsInteger() == c.lado) {
                EXPECT_EQ(m->FN("BDCODTER").AsInteger(), kContratoParticipante) << "the side's participant proposed";
            }
        }
    }
    if (classe == QLatin1String("TfrLancamentoIncorporadoras")) {
        EXPECT_EQ(m_dono->empreendimento, 5);
        EXPECT_EQ(m_dono->unidade, 9);
        EXPECT_EQ(m_dono->adquirente, QStringLiteral("João Pereira"));
        EXPECT_EQ(m_dono->contrato, QStringLiteral("CT-2024/031"));
    } else {
        EXPECT_EQ(m_dono->empreendimento, -1) << "only the real-estate screen writes the development back";
    }
    if (classe == QLatin1String("TfrLancamentoProdutorRuralZorvanta")) {
        EXPECT_TRUE(m_dono->copiar);
        EXPECT_EQ(m_dono->valorCopiar, Currency::parseDb(QStringLiteral("820.00")));
        EXPECT_EQ(m_dono->produtorRuralFechado, 1);
    } else {
        EXPECT_EQ(m_dono->produtorRuralFechado, 0);
    }
}

// Asked to be read-only, a side-bound screen changes nothing and lets the
// user leave without a refusal; the entry screen's parameter array is never
// read-only.
TEST_P(ComplementosContrato, ReadOnlyChangesNothing)
{
    const CasoContrato &c = GetParam();
    if (c.lado < 0) {
        QPointer<TfrSimples_QZM> tela = abre(c);
        ASSERT_TRUE(tela);
        EXPECT_FALSE(m_duplos->aberturas().at(0).somenteLeitura);
        return;
    }
    TComplementoLancamentoMGR *m = gerenteLinhas(c);
    m_duplos->roteiro(QLatin1String(c.classe)).campos = c.campos;
    QPointer<TfrSimples_QZM> tela = abre(c, true);
    ASSERT_TRUE(tela);
    EXPECT_TRUE(m_duplos->aberturas().at(0).somenteLeitura);
    ASSERT_TRUE(m_duplos->aberta()->Fecha()) << "no refusal on a screen that may not be edited";
    EXPECT_TRUE(m_dialogos->texts().isEmpty());
    m->DataSet().SetFiltered(false);
    EXPECT_TRUE(m->IsEmpty());
    EXPECT_FALSE(m->UpdatesPending());
    EXPECT_EQ(m_dono->empreendimento, -1) << "nothing written back";
}

const CasoContrato kCasosContrato[] = {
    {"Y570", "TfrLancamentoY570", 1, "ZORV_EMPRESAS_TLAN_Y570",
     {{"BDCNPJ", QStringLiteral("11.222.333/0001-81")}, {"BDCODREC", 5706}}, {}},
    {"CarneLeaoDebito", "TfrLancamentoCarneLeao", 0, "ZORV_EMPRESAS_TLCARNELEAO", {{"BDCODDEP", 2}}, {}},
    {"CarneLeaoCredito", "TfrLancamentoCarneLeao", 1, "ZORV_EMPRESAS_TLCARNELEAO", {{"BDCODDEP", 3}}, {}},
    {"IncorporadorasDebito", "TfrLancamentoIncorporadoras", 0, "ZORV_EMPRESAS_TLINCORP", {},
     {complemento::kMsgEmpreendimentoObrigatorio, complemento::kMsgUnidadeObrigatoria}},
    {"IncorporadorasCredito", "TfrLancamentoIncorporadoras", 1, "ZORV_EMPRESAS_TLINCORP", {},
     {complemento::kMsgEmpreendimentoObrigatorio, complemento::kMsgUnidadeObrigatoria}},
    {"DESIFCredito", "TfrLancamentoDESIF", 1, "ZORV_EMPRESAS_TLDESIF", {{"BDCODTARBAN", 1234}}, {}},
    {"DESIFDebito", "TfrLancamentoDESIF", 0, "ZORV_EMPRESAS_TLDESIF", {{"BDCODEVENTCONT", 77}}, {}},
    {"MetodoEquivalencia", "TfrMetodoEquivalenciaPatrimonial", -1, "ZORV_EMPRESAS_TLY620", {{"BDINDRELACIONAMENTO", 2}}, {}},
    {"ProdutorRural", "TfrLancamentoProdutorRuralZorvanta", -1, "ZORV_EMPRESAS_TLPR", {{"BDTIPMOV", 1}},
     {complemento::kMsgProdutorRuralObrigatorio}},
    // The real subaccount screen joins this list once its header is in.
};

INSTANTIATE_TEST_SUITE_P(Telas, ComplementosContrato, ::testing::ValuesIn(kCasosContrato),
                         [](const ::testing::TestParamInfo<CasoContrato> &i) { return std::string(i.param.nome); });

class ComplementosContratoSubcontas : public ComplementosContrato {};

// The real subaccount screen keeps to the record's side and leaves the row
// in memory for the entry manager.
TEST_F(ComplementosContratoSubcontas, RealScreenEditsOnlyItsSideInMemory)
{
    // Registered for this test only: the entry-screen tests of this binary
    // stand a double in its place.
    const bool registrou = !ClassRegistry::instance().isRegistered(QStringLiteral("TfrRazaoAuxiliarSubcontas"));
    if (registrou)
        uRazaoAuxiliarSubcontas_Initialization();
    struct Desregistra {
        bool ativo;
        ~Desregistra()
        {
            if (ativo)
                uRazaoAuxiliarSubcontas_Finalization();
        }
    } desregistra{registrou};
    auto *ras = TZORV_EMPRESAS_TLSUBCTAMGR::CreateMgr(m_dono);
    m_lancamento->AddAggregateDAO(ras);
    ras->SelectLancamento(kContratoEmpresa, kContratoChave);
    linhaOutroLado(*ras, 1);
    ras->RASValues = {1, kContratoEmpresa, kContratoChave, 10, 11, 2, QDate(2024, 3, 15),
                      Currency::parseDb(QStringLiteral("80.5"))};
    QPointer<TfrSimples_QZM> tela = TPackagesUtil::CarregaFormParamsObjListaDAO(
        QStringLiteral("TfrRazaoAuxiliarSubcontas"), m_dono, {ras, m_lancamento}, TListaObj());
    ASSERT_TRUE(tela) << m_dialogos->texts().join(QLatin1Char('\n')).toStdString();
    auto *r = qobject_cast<TfrRazaoAuxiliarSubcontas *>(tela.data());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cbDebCre->currentIndex(), 1);
    EXPECT_FALSE(r->cbDebCre->isEnabled());
    const qint64 antes = linhasGravadas("ZORV_EMPRESAS_TLSUBCTA");
    r->edCodPatrimonial->setText(QStringLiteral("PAT-7"));
    r->spCancelarClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(linhasGravadas("ZORV_EMPRESAS_TLSUBCTA"), antes) << "a complement screen never posts by itself";
    ras->DataSet().SetFiltered(false);
    int outro = 0;
    for (ras->First(); !ras->EOF(); ras->Next())
        if (ras->FN("BDDEBCRE").AsInteger() == 0)
            ++outro;
    EXPECT_EQ(outro, 1) << "the other side's row stays";
}

// The registrar leaves the registry as it found it, and leaves a name that a
// real screen already holds to that screen.
TEST(ComplementosDuplosRegistro, RegistersTheSixNamesAndUnregistersThem)
{
    const QStringList nomes = NomesComplementosDuplos();
    ASSERT_EQ(nomes.size(), 6);
    {
        ComplementosDuplos duplos;
        for (const QString &n : nomes)
            EXPECT_TRUE(ClassRegistry::instance().isRegistered(n)) << n.toStdString();
        EXPECT_EQ(duplos.registrados(), nomes);
    }
    for (const QString &n : nomes)
        EXPECT_FALSE(ClassRegistry::instance().isRegistered(n)) << n.toStdString();
}

} // namespace
