/*
 * Loads source cost centres into the mapping manager of one run, one validated row at a time. The
 * base class's Execute drives it: CriaDestino builds the manager and the appender, a reader
 * (LeTabelaPrismo here, or the base's file reader) turns a source row into six texts, and
 * MontaDados checks them and appends the row only when they pass. GravaDestino then commits what
 * was appended and LiberaDestino frees both objects. The reading and storing overrides therefore
 * have to run between CriaDestino and LiberaDestino.
 */
#include "integration/IntegracaoDeParaCentroCusto.h"

#include "integration/TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR.h"
#include "integration/TZORV_GERADOR_CENTRO_CUSTOMGR.h"
#include "platform/migracao/TabelaLinhaAntiga.h"
#include "platform/ui/TfrStatusProcesso.h"

namespace zorv {

// ---------------------------------------------------------------- appender

const QString &TImportacaoCentroCustoDePara::Marcador()
{
    static const QString m = QStringLiteral("#");
    return m;
}

// Resets only what belongs to one row. The plan, the preparation and the manager pointer are set
// by CriaDestino and must last for the whole run.
void TImportacaoCentroCustoDePara::IniciaVariaveis()
{
    FCodConta = -1;
    FClassificacao = Marcador();
    FNomeConta = Marcador();
    FApelidoConta = Marcador();
    FTipoConta = -1;
    FTipoCC = -1;
}

// A number below 0, or a text still equal to the marker, leaves its column unassigned. The tests
// use >= 0 because 0 is a real value for the account kind and the cost-centre type.
void TImportacaoCentroCustoDePara::SetRegistros()
{
    auto *d = FDAOImportacao;
    d->Append();
    if (FCodCentro >= 0)
        d->setCodCentro(FCodCentro);
    if (FCodPreparacao >= 0)
        d->setCodPrep(FCodPreparacao);
    if (FCodConta >= 0)
        d->setCodTpccDe(FCodConta);
    if (FClassificacao != Marcador())
        d->setCtaLonDe(FClassificacao);
    if (FNomeConta != Marcador())
        d->setNomCtaDe(FNomeConta);
    if (FApelidoConta != Marcador())
        d->setApeCtaDe(FApelidoConta);
    if (FTipoConta >= 0)
        d->setTipCtaDe(FTipoConta);
    if (FTipoCC >= 0)
        d->setTipCcDe(FTipoCC);
    d->Post();
}

// ------------------------------------------------------------------ engine

TIntegracaoDeParaCentroCustoMgr::TIntegracaoDeParaCentroCustoMgr(QObject *owner) : TIntegracaoDeParaComum(owner) {}

// m_dao is an owning raw pointer, so it has to be released here. During destruction the call
// resolves to this class's own override, and it does nothing more when the run has already
// released the pair.
TIntegracaoDeParaCentroCustoMgr::~TIntegracaoDeParaCentroCustoMgr() { LiberaDestino(); }

void TIntegracaoDeParaCentroCustoMgr::Inicializa()
{
    TIntegracaoDeParaComum::Inicializa();
    FedCentroCusto = nullptr;
    FedCCPrismo = nullptr;
}

QString TIntegracaoDeParaCentroCustoMgr::NomeTelaVinculo() const
{
    return QStringLiteral("TfrPreparacaoDeParaCentroCustoTreeView");
}

QString TIntegracaoDeParaCentroCustoMgr::PrefixoTabelaPrismo() const { return QStringLiteral("TPCC"); }

QString TIntegracaoDeParaCentroCustoMgr::MensagemTabelaVazia() const
{
    return QStringLiteral("O plano de centro de custo informado está vazio.");
}

QStringList TIntegracaoDeParaCentroCustoMgr::CamposGerador() const
{
    // The order is a contract with MontaDados, which takes the texts by position, 0 to 5. The
    // captions are also the keys used to look up the layout's values.
    return {QStringLiteral("Código"), QStringLiteral("Classificação"), QStringLiteral("Nome da conta"),
            QStringLiteral("Apelido"), QStringLiteral("Tipo"),          QStringLiteral("Tipo de CC")};
}

std::unique_ptr<TGeradorDeParaMgr> TIntegracaoDeParaCentroCustoMgr::CriaDAOGerador() const
{
    return std::unique_ptr<TGeradorDeParaMgr>(TZORV_GERADOR_CENTRO_CUSTOMGR::CreateMgr(nullptr, false));
}

void TIntegracaoDeParaCentroCustoMgr::CriaDestino(int plano, int preparacao)
{
    LiberaDestino();
    m_dao = TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::CreateMgr(nullptr, true);
    m_dao->SetConnection(&Conexao());
    FImportacaoDePara = std::make_unique<TImportacaoCentroCustoDePara>();
    FImportacaoDePara->FDAOImportacao = m_dao;
    FImportacaoDePara->FCodCentro = plano;
    FImportacaoDePara->FCodPreparacao = preparacao;
}

void TIntegracaoDeParaCentroCustoMgr::LiberaDestino()
{
    // The appender goes first because it holds a plain pointer to the manager deleted on the next
    // line.
    FImportacaoDePara.reset();
    delete m_dao;
    m_dao = nullptr;
}

bool TIntegracaoDeParaCentroCustoMgr::ExistePreparacaoDestino(const QString &plano, const QString &preparacao)
{
    return m_dao->ExistePreparacao(plano, preparacao);
}

void TIntegracaoDeParaCentroCustoMgr::GravaDestino()
{
    // The manager is cleared on both paths. The rethrow lets Execute report the failure in the
    // list instead of taking the rows as stored.
    try {
        m_dao->CommitRetanning();
    } catch (...) {
        m_dao->pLimparDao();
        throw;
    }
    m_dao->pLimparDao();
}

int TIntegracaoDeParaCentroCustoMgr::PendentesDestino() const { return m_dao ? m_dao->Pendentes() : 0; }

void TIntegracaoDeParaCentroCustoMgr::LeTabelaPrismo(TTabelaLinhaAntiga &t)
{
    // Read in the table's own order. A field the table lacks leaves its
    // text empty (rejected when mandatory).
    const bool temCodigo = t.ExisteCampo(QStringLiteral("bdCTACUR"));
    const bool temClassificacao = t.ExisteCampo(QStringLiteral("bdCTALON"));
    const bool temNome = t.ExisteCampo(QStringLiteral("bdNOMCTA"));
    const bool temApelido = t.ExisteCampo(QStringLiteral("bdAPELIDO"));
    const bool temTipo = t.ExisteCampo(QStringLiteral("bdTIPCTA"));
    TCCPrismo r;
    for (int i = 0; i < t.RecordCount() && !Cancelado(); ++i) {
        Status()->setPrimaryStatusLabel(QStringLiteral("Importando contas. Registro(%1)").arg(i + 1));
        r.IniciarRecord();
        if (temCodigo)
            r.bdCTACUR = int(t.Inteiro(i, QStringLiteral("bdCTACUR")).value_or(-1));
        if (temClassificacao)
            r.bdCTALON = t.Texto(i, QStringLiteral("bdCTALON"));
        if (temNome)
            r.bdNOMCTA = t.Texto(i, QStringLiteral("bdNOMCTA"));
        if (temApelido)
            r.bdAPELIDO = t.Texto(i, QStringLiteral("bdAPELIDO"));
        if (temTipo) {
            const QString tipo = t.Texto(i, QStringLiteral("bdTIPCTA")).trimmed().toUpper();
            // After trimming and upper-casing, " t " gives 0 and "a" gives 1. An "X" or an empty
            // text gives -1, which MontaDados rejects because only 0 and 1 are accepted.
            r.bdTIPCTA = tipo == u"T" ? 0 : tipo == u"A" ? 1 : -1;
        }
        // Numbers go back to text so that both sources pass through the same checks. A missing
        // code travels as "-1" and fails the above-zero rule. The account code takes the place of
        // the line number, so messages can name the account.
        MontaDados({QString::number(r.bdCTACUR), r.bdCTALON, r.bdNOMCTA, r.bdAPELIDO, QString::number(r.bdTIPCTA),
                    QStringLiteral("0")},
                   r.bdCTACUR);
        Status()->incPrimaryStatusProgress();
    }
}

void TIntegracaoDeParaCentroCustoMgr::MontaDados(const QStringList &textos, int linha)
{
    static const QList<int> zeroUm{0, 1};
    const TTipoIntegracaoDePara tipo = FTipo;
    TImportacaoCentroCustoDePara &a = *FImportacaoDePara;
    a.IniciaVariaveis();
    // The row flag must be raised before the first check, since ValidaCampo only lowers it. All
    // six checks run even after a failure, so one bad row can report several fields. The fourth
    // argument picks the form: a pointer selects the integer check, a number the text check with
    // that maximum length.
    IniciaLinha();
    a.FCodConta = ValidaCampo(textos.value(0), QStringLiteral("Código"), true, nullptr, linha, tipo);
    a.FClassificacao = ValidaCampo(textos.value(1), QStringLiteral("Classificação"), true, 100, linha, tipo);
    a.FNomeConta = ValidaCampo(textos.value(2), QStringLiteral("Nome da conta"), true, 100, linha, tipo);
    a.FApelidoConta = ValidaCampo(textos.value(3), QStringLiteral("Apelino da conta"), false, 100, linha, tipo);
    a.FTipoConta = ValidaCampo(textos.value(4), QStringLiteral("Tipo da conta"), true, &zeroUm, linha, tipo);
    a.FTipoCC = ValidaCampo(textos.value(5), QStringLiteral("Tipo CC"), true, &zeroUm, linha, tipo);
    if (LinhaOk())
        a.SetRegistros();
}

} // namespace zorv
