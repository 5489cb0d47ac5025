/*
 * Fills the source side of a chart-of-accounts mapping, supplying the chart-specific steps that
 * the base class TIntegracaoDeParaComum declares. CriaDestino builds the destination DAO and the
 * row buffer that points to it, so it has to run before rows are read or saved. LeTabelaPrismo
 * turns the older table into text lists, and MontaDadosTextos passes lists to the same place,
 * MontaDados. There a row is checked field by field in the shared buffer and appended only when it
 * passes. GravaDestino then commits what was appended, and LiberaDestino drops both objects.
 */
#include "integration/IntegracaoDeParaPlanoContas.h"

#include "integration/TZORV_CONF_DE_PARA_PLANO_CONTASMGR.h"
#include "integration/TZORV_GERADOR_PLANO_CONTASMGR.h"
#include "platform/migracao/TabelaLinhaAntiga.h"
#include "platform/ui/TfrStatusProcesso.h"

namespace zorv {

// ---------------------------------------------------------------- appender

void TImportacaoPlanoContasDePara::IniciaVariaveis()
{
    // Only the account's own fields are reset. The chart, the preparation and the DAO pointer
    // stay, because CriaDestino sets them once and the rows share them.
    FCodConta = -1;
    FClassificacao.clear();
    FNomeConta.clear();
    FApelidoConta.clear();
    FTipoConta = -1;
    FRelConta = -1;
    FGrupoConta = -1;
    FCtaParticipante = -1;
}

void TImportacaoPlanoContasDePara::setRegistros()
{
    // FDAOImportacao is borrowed from the engine and used without a null check, so CriaDestino
    // must have filled it.
    auto *d = FDAOImportacao;
    d->Append();
    // A value still at -1 or an empty text means "not given": its setter is skipped and the field
    // keeps what Append left in it.
    if (FCodplaPadrao >= 0)
        d->setCodPlaPadrao(FCodplaPadrao);
    if (FCodPreparacao >= 0)
        d->setCodPrep(FCodPreparacao);
    if (FCodConta >= 0)
        d->setCodTplaDe(FCodConta);
    if (!FClassificacao.isEmpty())
        d->setCtaLonDe(FClassificacao);
    if (!FNomeConta.isEmpty())
        d->setNomCtaDe(FNomeConta);
    if (!FApelidoConta.isEmpty())
        d->setApeCtaDe(FApelidoConta);
    if (FTipoConta >= 0)
        d->setTipCtaDe(FTipoConta);
    if (FRelConta >= 0)
        d->setRelCtaDe(FRelConta);
    if (FGrupoConta >= 0)
        d->setGrupoCtaDe(FGrupoConta);
    // Only the presence of the mark is kept: a mark of 3 is stored as 1, while -1 leaves the field
    // alone.
    if (FCtaParticipante >= 0)
        d->setParticipanteDe(1);
    d->Post();
}

// ------------------------------------------------------------------ engine

TIntegracaoDeParaPlanoContasMgr::TIntegracaoDeParaPlanoContasMgr(QObject *owner) : TIntegracaoDeParaComum(owner) {}

// A virtual call in a destructor resolves to this class's own LiberaDestino, which frees the DAO
// held by a raw pointer.
TIntegracaoDeParaPlanoContasMgr::~TIntegracaoDeParaPlanoContasMgr() { LiberaDestino(); }

// Forgets both chart edits, so setPlaPadrao and setPlaPrismo have to be called after this, not
// before.
void TIntegracaoDeParaPlanoContasMgr::Inicializa()
{
    TIntegracaoDeParaComum::Inicializa();
    FedPlaPadrao = nullptr;
    FedPlaPrismo = nullptr;
}

QString TIntegracaoDeParaPlanoContasMgr::NomeTelaVinculo() const
{
    return QStringLiteral("TfrPreparacaoDeParaPlanoContasTreeView");
}

QString TIntegracaoDeParaPlanoContasMgr::PrefixoTabelaPrismo() const { return QStringLiteral("TPLA"); }

QString TIntegracaoDeParaPlanoContasMgr::MensagemTabelaVazia() const
{
    return QStringLiteral("O plano de contas informado está vazio.");
}

// The names follow the positions that MontaDados reads, 0 for the code to 6 for the group;
// reordering one side means reordering the other.
QStringList TIntegracaoDeParaPlanoContasMgr::CamposGerador() const
{
    return {QStringLiteral("Código"), QStringLiteral("Classificação"), QStringLiteral("Nome da conta"),
            QStringLiteral("Apelido"), QStringLiteral("Tipo"),          QStringLiteral("Relatório"),
            QStringLiteral("Grupo")};
}

std::unique_ptr<TGeradorDeParaMgr> TIntegracaoDeParaPlanoContasMgr::CriaDAOGerador() const
{
    return std::unique_ptr<TGeradorDeParaMgr>(TZORV_GERADOR_PLANO_CONTASMGR::CreateMgr(nullptr, false));
}

void TIntegracaoDeParaPlanoContasMgr::CriaDestino(int plano, int preparacao)
{
    // Frees the objects of an earlier run first; otherwise overwriting m_dao would leak the old
    // DAO.
    LiberaDestino();
    m_dao = TZORV_CONF_DE_PARA_PLANO_CONTASMGR::CreateMgr(nullptr, true);
    m_dao->SetConnection(&Conexao());
    // The buffer gets the DAO pointer but does not own it. Chart and preparation are placed here
    // once and go into the rows that setRegistros appends.
    FImportacaoDePara = std::make_unique<TImportacaoPlanoContasDePara>();
    FImportacaoDePara->FDAOImportacao = m_dao;
    FImportacaoDePara->FCodplaPadrao = plano;
    FImportacaoDePara->FCodPreparacao = preparacao;
}

void TIntegracaoDeParaPlanoContasMgr::LiberaDestino()
{
    // The buffer goes first because it points to the DAO. Setting m_dao to null afterwards makes a
    // second call harmless, since deleting null does nothing.
    FImportacaoDePara.reset();
    delete m_dao;
    m_dao = nullptr;
}

// Needs the DAO from CriaDestino; unlike PendentesDestino it does not test for null.
bool TIntegracaoDeParaPlanoContasMgr::ExistePreparacaoDestino(const QString &plano, const QString &preparacao)
{
    return m_dao->existePreparacao(plano, preparacao);
}

void TIntegracaoDeParaPlanoContasMgr::GravaDestino()
{
    // The DAO is emptied on both paths, so rows of a failed commit do not linger into another
    // save. The exception is rethrown to let the caller learn of the failure.
    try {
        m_dao->CommitRetanning();
    } catch (...) {
        m_dao->pLimparDao();
        throw;
    }
    m_dao->pLimparDao();
}

int TIntegracaoDeParaPlanoContasMgr::PendentesDestino() const { return m_dao ? m_dao->Pendentes() : 0; }

void TIntegracaoDeParaPlanoContasMgr::LeTabelaPrismo(TTabelaLinhaAntiga &t)
{
    // Field presence is looked up once before the loop; a field the table lacks keeps the default
    // from IniciaRecord.
    const bool temCodigo = t.ExisteCampo(QStringLiteral("bdCTACUR"));
    const bool temClassificacao = t.ExisteCampo(QStringLiteral("bdCTALON"));
    const bool temNome = t.ExisteCampo(QStringLiteral("bdNOMCTA"));
    const bool temApelido = t.ExisteCampo(QStringLiteral("bdAPELIDO"));
    const bool temTipo = t.ExisteCampo(QStringLiteral("bdTIPCTA"));
    const bool temRelatorio = t.ExisteCampo(QStringLiteral("bdRELATORIO"));
    const bool temParticipante = t.ExisteCampo(QStringLiteral("bdTPCONTAUNICAPARTI"));
    // Report inheritance looks only at the last title read, so a title such as "1.1" must come
    // before "1.1.03".
    if (temClassificacao)
        t.OrdenaPor(QStringLiteral("bdCTALON"));

    // The last title read with a report: accounts below it without one
    // take its report.
    QString tituloClassificacao = QStringLiteral("-1");
    int tituloRelatorio = -1;
    TPLAPrismo r;
    // Cancelling is tested before each row; rows already appended stay in the DAO, as nothing is
    // undone here.
    for (int i = 0; i < t.RecordCount() && !Cancelado(); ++i) {
        Status()->setPrimaryStatusLabel(QStringLiteral("Importando contas. Registro(%1)").arg(i + 1));
        r.IniciaRecord();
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
            r.bdTIPCTA = tipo == u"T" ? 0 : tipo == u"A" ? 1 : 2;
        }
        if (temRelatorio) {
            const auto rel = t.Inteiro(i, QStringLiteral("bdRELATORIO"));
            // Reports 1 and 2 become 0 and 1, the two values MontaDados lists as valid.
            r.bdRELATORIO = rel ? int(*rel) - 1 : -1;
            // With title "1.1" and report 2 the remembered pair is "1.1" and 1, so "1.1.03"
            // without a report gets 1. A title without a report leaves the pair as it is and can
            // itself inherit. A row whose kind was not read (-1) never inherits.
            if (r.bdTIPCTA == 0 && rel) {
                tituloClassificacao = r.bdCTALON;
                tituloRelatorio = int(*rel) - 1;
            } else if (r.bdTIPCTA != -1 && !rel
                       && r.bdCTALON.startsWith(tituloClassificacao, Qt::CaseInsensitive)) {
                r.bdRELATORIO = tituloRelatorio;
            }
        }
        if (temParticipante) {
            const auto p = t.Inteiro(i, QStringLiteral("bdTPCONTAUNICAPARTI"));
            if (p && *p > 0)
                r.bdCONTAUNICAPARTI = int(*p);
        }
        // The list order is the contract with MontaDados. The account code is passed as the line,
        // so the checks receive the code and not the loop index.
        MontaDados({QString::number(r.bdCTACUR), r.bdCTALON, r.bdNOMCTA, r.bdAPELIDO, QString::number(r.bdTIPCTA),
                    QString::number(r.bdRELATORIO), QString::number(r.bdGRUPO), QString::number(r.bdCONTAUNICAPARTI)},
                   r.bdCTACUR, tiPrismo);
        Status()->incPrimaryStatusProgress();
    }
}

void TIntegracaoDeParaPlanoContasMgr::MontaDados(const QStringList &textos, int linha, TTipoIntegracaoDePara tipo)
{
    // Static because ValidaCampo receives their addresses, and they need not be rebuilt for each
    // row.
    static const QList<int> tipos{0, 1, 2};
    static const QList<int> relatorios{0, 1};
    static const QList<int> grupos{0, 1, 2, 3, 4, 5};
    TImportacaoPlanoContasDePara &a = *FImportacaoDePara;
    a.IniciaVariaveis();
    IniciaLinha();
    // value(n) yields an empty text when the list is too short, so a short row reaches the checks
    // instead of reading out of range. There is no early exit: the remaining fields are still
    // checked after one fails, and LinhaOk decides at the end.
    a.FCodConta = ValidaCampo(textos.value(0), QStringLiteral("Código"), true, nullptr, linha, tipo);
    a.FClassificacao = ValidaCampo(textos.value(1), QStringLiteral("Classificação"), true, 100, linha, tipo);
    a.FNomeConta = ValidaCampo(textos.value(2), QStringLiteral("Nome da conta"), true, 100, linha, tipo);
    a.FApelidoConta = ValidaCampo(textos.value(3), QStringLiteral("Apelino da conta"), false, 100, linha, tipo);
    a.FTipoConta = ValidaCampo(textos.value(4), QStringLiteral("Tipo da conta"), true, &tipos, linha, tipo);
    a.FRelConta = ValidaCampo(textos.value(5), QStringLiteral("Relatório"), true, &relatorios, linha, tipo);
    a.FGrupoConta = ValidaCampo(textos.value(6), QStringLiteral("Grupo da conta"), false, &grupos, linha, tipo);
    // Only the older table supplies an eighth text. For other sources the mark stays at the -1 set
    // by IniciaVariaveis.
    if (tipo == tiPrismo) {
        bool ok = false;
        const int p = textos.value(7).trimmed().toInt(&ok);
        a.FCtaParticipante = ok ? p : -1;
    }
    if (LinhaOk())
        a.setRegistros();
}

} // namespace zorv
