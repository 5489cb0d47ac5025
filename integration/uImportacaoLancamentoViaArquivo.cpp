/*
 * Collects the import options on a form, validates them and runs the whole import inside
 * InicioProcesso, through one of two workers held in FImportacao. A marker file on disk decides
 * which worker is created, and it is looked up again at several points, so the two routines test
 * the kind of object they really hold and hand over to each other when it does not match. The
 * older routine creates its worker anew for each run, while the current one reuses a worker of the
 * right kind. The controls built by montaPainel are the shared state: the validation steps read
 * them, and the workers receive them or their values.
 */
#include "integration/uImportacaoLancamentoViaArquivo.h"

#include "platform/accounting/LookupKinds.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TPreparaRateioMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace zorv {

namespace {

// This product's system code, as the worker and the older routine know it.
constexpr int kImportacaoArquivoSistema = 4;

// Holds the marker folder for the whole process. It returns a reference to a function-local
// static, so the getter and the setter work on the same string, which is empty until a folder is
// set.
QString &importacaoArquivoPastaMarcador()
{
    static QString pasta;
    return pasta;
}

QLabel *importacaoArquivoRotulo(const QString &texto, const QString &nome, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

QLabel *importacaoArquivoPainelDescricao(const QString &nome, QWidget *pai)
{
    auto *p = new QLabel(pai);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::StyledPanel);
    p->setMinimumWidth(260);
    return p;
}

} // namespace

// montaPainel must come first: the lock check below is given the date edits it creates. The
// company edit is not created there; it comes from the base class.
TfrImportacaoLancamentoViaArquivo::TfrImportacaoLancamentoViaArquivo(QWidget *parent)
    : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frImportacaoLancamentoViaArquivo"));
    setWindowTitle(QStringLiteral("Importação de lançamentos via arquivo TXT"));
    montaPainel();

    spGerarTransacao = tlbProcesso->AddButton(QStringLiteral("spGerarTransacao"), QStringLiteral("Transação"),
                                              QStringLiteral("Transação automática"), QStyle::SP_BrowserReload,
                                              QKeySequence(), true);
    tlbProcesso->MoveBefore(spGerarTransacao, SeparadorCancelar());
    spGerarTransacao->setChecked(true);
    // The tag and the checked state start out equal, as spGerarTransacaoClick toggles from the tag
    // and would otherwise appear to ignore the first click.
    spGerarTransacao->setProperty("tag", 1);
    // Only clicks reach the handler: clicked is not emitted by setChecked, so the handler can set
    // the button itself without calling itself again.
    connect(spGerarTransacao, &QToolButton::clicked, this, [this] { spGerarTransacaoClick(); });

    // The branch chooser is offered; the query button has nothing to show.
    spFiliais->setVisible(true);
    spConsulta->setVisible(false);

    // The worker reports through the list; the list itself says nothing.
    Inconsistencias_QZM->SetSilencioso(true);

    // The lock check is linked to the company and date edits themselves. Both routines pass this
    // same object to their worker.
    BloqueioLancamento_QZM = new TBloqueioLancamento_QZM(this);
    BloqueioLancamento_QZM->setObjectName(QStringLiteral("BloqueioLancamento_QZM"));
    BloqueioLancamento_QZM->SetEditEmpresa(edCODEMP);
    BloqueioLancamento_QZM->SetEditDataInicial(edDATINI);
    BloqueioLancamento_QZM->SetEditDataFinal(edDATFIN);
    BloqueioLancamento_QZM->SetSistema(kImportacaoArquivoSistema);
    BloqueioLancamento_QZM->SetShowMessages(true);
    BloqueioLancamento_QZM->SetBloqueiaProcesso(true);
    BloqueioLancamento_QZM->SetContabilizaPeriodoFechado(false);

    // Leaving the company field and validating its code both recompute the apportionment option,
    // so it follows the company whichever happens first. The direct call below sets the initial
    // state.
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODEMPExit(); });
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::validated, this, [this](bool) { edCODEMPExit(); });
    edCODEMPExit();
}

// FImportacao is a QPointer, so a worker already destroyed elsewhere reads as null here, and
// deleting null does nothing.
TfrImportacaoLancamentoViaArquivo::~TfrImportacaoLancamentoViaArquivo()
{
    delete FImportacao.data();
}

// Builds the options grid from top to bottom. The linha++ sits in the last insertion of each row,
// so a new row has to keep that pattern or it will overlap its neighbour. Column 0 holds captions,
// column 1 the edits and column 2 the descriptions; wide rows span them.
void TfrImportacaoLancamentoViaArquivo::montaPainel()
{
    auto *painel = new QVBoxLayout(pnCadastro_Padrao);
    painel->setContentsMargins(12, 8, 12, 8);
    m_grade = new QGridLayout;
    painel->addLayout(m_grade);
    painel->addStretch(1);
    QWidget *pai = pnCadastro_Padrao;
    int linha = 0;

    lbDATINI = importacaoArquivoRotulo(QStringLiteral("Data inicial:"), QStringLiteral("lbDATINI"), pai);
    edDATINI = new TEdit_Date_Padrao_QZM(tdData, pai);
    edDATINI->setObjectName(QStringLiteral("edDATINI"));
    lbDATFIN = importacaoArquivoRotulo(QStringLiteral("Data final:"), QStringLiteral("lbDATFIN"), pai);
    edDATFIN = new TEdit_Date_Padrao_QZM(tdData, pai);
    edDATFIN->setObjectName(QStringLiteral("edDATFIN"));
    // Ties the final date to the initial one, so edDATINI has to be created before this line.
    edDATFIN->setEditInicial(edDATINI);
    lbDATINI->setBuddy(edDATINI);
    lbDATFIN->setBuddy(edDATFIN);
    // Both dates share one grid row through a nested layout, which leaves the column widths to the
    // rows below.
    auto *datas = new QHBoxLayout;
    datas->addWidget(edDATINI);
    datas->addSpacing(12);
    datas->addWidget(lbDATFIN);
    datas->addWidget(edDATFIN);
    datas->addStretch(1);
    m_grade->addWidget(lbDATINI, linha, 0);
    m_grade->addLayout(datas, linha++, 1, 1, 2);

    lbCodImpLanc = importacaoArquivoRotulo(QStringLiteral("Gerador:"), QStringLiteral("lbCodImpLanc"), pai);
    edCodImpLanc = new TEdit_Codigo_Search_ZorvantA(pai);
    edCodImpLanc->setObjectName(QStringLiteral("edCodImpLanc"));
    edCodImpLanc->SetTipoCodigo(tcGeradorImportLancamento);
    edCodImpLanc->SetDigitos(6);
    // Lets the layout code stay blank; executaRotinaAntiga turns a blank one into 0.
    edCodImpLanc->SetAceitaRetornoNulo(true);
    pnDescImpLanc = importacaoArquivoPainelDescricao(QStringLiteral("pnDescImpLanc"), pai);
    edCodImpLanc->SetPainelDescricao(pnDescImpLanc);
    lbCodImpLanc->setBuddy(edCodImpLanc);
    m_grade->addWidget(lbCodImpLanc, linha, 0);
    m_grade->addWidget(edCodImpLanc, linha, 1);
    m_grade->addWidget(pnDescImpLanc, linha++, 2);

    lbCODPLATROCAINT = importacaoArquivoRotulo(QStringLiteral("Plano de troca:"), QStringLiteral("lbCODPLATROCAINT"), pai);
    edCODPLATROCAINT = new TEdit_Codigo_Search_ZorvantA(pai);
    edCODPLATROCAINT->setObjectName(QStringLiteral("edCODPLATROCAINT"));
    edCODPLATROCAINT->SetTipoCodigo(tcPlanosTrocaContabilOnLine);
    edCODPLATROCAINT->SetDigitos(6);
    // The exchange plan is searched under the company typed in edCODEMP.
    edCODPLATROCAINT->SetEditMaster(edCODEMP);
    edCODPLATROCAINT->SetAceitaRetornoNulo(true);
    edCODPLATROCAINT->SetCampoRetorno(QStringLiteral("BDCODPLATROCAINT"));
    pnDescPlaTrocaInt = importacaoArquivoPainelDescricao(QStringLiteral("pnDescPlaTrocaInt"), pai);
    edCODPLATROCAINT->SetPainelDescricao(pnDescPlaTrocaInt);
    lbCODPLATROCAINT->setBuddy(edCODPLATROCAINT);
    m_grade->addWidget(lbCODPLATROCAINT, linha, 0);
    m_grade->addWidget(edCODPLATROCAINT, linha, 1);
    m_grade->addWidget(pnDescPlaTrocaInt, linha++, 2);

    lbARQUIVO = importacaoArquivoRotulo(QStringLiteral("Arquivo:"), QStringLiteral("lbARQUIVO"), pai);
    edARQUIVO = new TEdit_Diretorio_Padrao_QZM(pai);
    edARQUIVO->setObjectName(QStringLiteral("edARQUIVO"));
    edARQUIVO->SetTipo(todAbrirArquivo);
    edARQUIVO->setMaxLength(1500);
    edARQUIVO->setValidar(true);
    edARQUIVO->SetFiltro(QStringLiteral("Arquivos texto (*.txt);;Arquivos CSV (*.csv)"));
    lbARQUIVO->setBuddy(edARQUIVO);
    m_grade->addWidget(lbARQUIVO, linha, 0);
    m_grade->addWidget(edARQUIVO, linha++, 1, 1, 2);

    ckRateioAutomatico = new QCheckBox(QStringLiteral("Ratear contas configuradas automaticamente"), pai);
    ckRateioAutomatico->setObjectName(QStringLiteral("ckRateioAutomatico"));
    m_grade->addWidget(ckRateioAutomatico, linha++, 0, 1, 3);
    ckAlterarComplemento =
        new QCheckBox(QStringLiteral("Alterar complemento pelo histórico contábil que possua variável"), pai);
    ckAlterarComplemento->setObjectName(QStringLiteral("ckAlterarComplemento"));
    m_grade->addWidget(ckAlterarComplemento, linha++, 0, 1, 3);

    lbSeqValidPart = importacaoArquivoRotulo(QStringLiteral("Sequência para validação do participante:"),
                                             QStringLiteral("lbSeqValidPart"), pai);
    cbSeqValidPart = new TComboBox_Padrao_QZM(pai);
    cbSeqValidPart->setObjectName(QStringLiteral("cbSeqValidPart"));
    // The position of an item is what the worker receives, through SetSeqValidacaoParticipante: 0
    // starts with CNPJ-CPF, 1 with the nickname and 2 with the code. Reordering the texts would
    // change what a choice means.
    cbSeqValidPart->SetItems({QStringLiteral("CNPJ-CPF/Apelido/Código"), QStringLiteral("Apelido/CNPJ-CPF/Código"),
                              QStringLiteral("Código/Apelido/CNPJ-CPF")});
    // Preselects the first sequence, so the check for a missing choice in PodeIniciarProcesso
    // passes unless the selection is cleared.
    cbSeqValidPart->SetItemIndex(0);
    lbSeqValidPart->setBuddy(cbSeqValidPart);
    cbSeqValidPart->setMinimumWidth(240);
    auto *sequencia = new QHBoxLayout;
    sequencia->addWidget(lbSeqValidPart);
    sequencia->addWidget(cbSeqValidPart);
    sequencia->addStretch(1);
    m_grade->addLayout(sequencia, linha++, 0, 1, 3);
    // The list type is spelled out because the edits have different classes, from which no common
    // element type could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{edDATINI, edDATFIN, edCodImpLanc, edCODPLATROCAINT})
        w->setFixedWidth(110);
    m_grade->setColumnStretch(2, 1);
}

// The panel fills rows 0 to 6, so the first call after montaPainel gives 7. The result grows as
// rows are added; a subclass should ask again for each new row, or keep its own counter.
int TfrImportacaoLancamentoViaArquivo::ProximaLinhaOpcoes() const { return m_grade->rowCount(); }

// --- the marker file --------------------------------------------------------------------------

QString TfrImportacaoLancamentoViaArquivo::PastaRotinaAntiga()
{
    // Resolved at each call, so a folder set while a screen is open counts from its next lookup.
    const QString &pasta = importacaoArquivoPastaMarcador();
    return pasta.isEmpty() ? QCoreApplication::applicationDirPath() : pasta;
}

// Affects every instance of the screen in the process, not just one.
void TfrImportacaoLancamentoViaArquivo::SetPastaRotinaAntiga(const QString &pasta)
{
    importacaoArquivoPastaMarcador() = pasta;
}

// Asks the file system each time and caches nothing. Two calls in one run can therefore differ,
// and a caller must not assume that the worker it holds matches the latest answer.
bool TfrImportacaoLancamentoViaArquivo::RotinaAntiga() const
{
    return QFileInfo::exists(QDir(PastaRotinaAntiga()).filePath(NomeArquivoRotinaAntiga()));
}

// Decides by the real class of the held object, not by the marker. The result is null when there
// is no worker or when it is of the other kind.
TImportacaoLancamentoContabilTxtMgr *TfrImportacaoLancamentoViaArquivo::ImportacaoAtual() const
{
    return qobject_cast<TImportacaoLancamentoContabilTxtMgr *>(FImportacao.data());
}

TLancamentoMGR *TfrImportacaoLancamentoViaArquivo::ImportacaoAntiga() const
{
    return qobject_cast<TLancamentoMGR *>(FImportacao.data());
}

// Replaces the worker according to the marker as it is now. Pointers obtained earlier from
// ImportacaoAtual or ImportacaoAntiga are invalid after this call and must be fetched again.
void TfrImportacaoLancamentoViaArquivo::criaImportacao()
{
    delete FImportacao.data();
    FImportacao = nullptr;
    if (RotinaAntiga())
        FImportacao = TLancamentoMGR::CreateMgr(this, false);
    else
        FImportacao = TImportacaoLancamentoContabilTxtMgr::CreateMgr(this);
}

// --- handlers -----------------------------------------------------------------------------------

void TfrImportacaoLancamentoViaArquivo::spOKClick() { TfrProcesso_Empresa_Padrao_QZM::spOKClick(); }

// Reads the checked state, so it has to run after that state has been set.
void TfrImportacaoLancamentoViaArquivo::setHintTransacao()
{
    spGerarTransacao->setToolTip(spGerarTransacao->isChecked() ? QStringLiteral("Transação automática - Ativada")
                                                               : QStringLiteral("Transação automática - Desativada"));
}

// Flips the tag and then forces the button to match, whatever the click itself did to it. With tag
// 1, a click leaves tag 0, the button unchecked and the hint "Desativada".
void TfrImportacaoLancamentoViaArquivo::spGerarTransacaoClick()
{
    // The tag holds the state; the button only shows it.
    if (spGerarTransacao->property("tag").toInt() != 0) {
        spGerarTransacao->setProperty("tag", 0);
        spGerarTransacao->setChecked(false);
    } else {
        spGerarTransacao->setProperty("tag", 1);
        spGerarTransacao->setChecked(true);
    }
    setHintTransacao();
}

void TfrImportacaoLancamentoViaArquivo::edCODEMPExit()
{
    setHintTransacao();
    // Automatic apportionment needs a cost-centre plan and prepared
    // apportionments; without them the option is off and cannot be ticked.
    bool podeRatear = false;
    // A blank or unknown company leaves podeRatear false without asking for its cost-centre plan
    // or its apportionments.
    if (!edCODEMP->IsBlank() && edCODEMP->Vale()) {
        const int empresa = edCODEMP->ValorInteger();
        // The prepared apportionments are looked up only when the plan code is above 0.
        podeRatear = edCODEMP->GetCodigoPlanoCentroCustos() > 0 && TPreparaRateioMGR::GetPossuiRateio(this, empresa);
    }
    ckRateioAutomatico->setEnabled(podeRatear);
    // The tick is removed but not restored: going from a company that can apportion to one that
    // cannot, and back, leaves the option enabled and unticked.
    if (!podeRatear)
        ckRateioAutomatico->setChecked(false);
}

// Accepts the path only if it names an existing file; an empty path or a folder is refused with a
// message. The edit's own validation comes second, and a failure there only returns the focus to
// the field from here.
bool TfrImportacaoLancamentoViaArquivo::fPodeExecutar()
{
    const QString arquivo = edARQUIVO->Diretorio();
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        DlgInfOk(QStringLiteral("Arquivo não encontrado ou inexistente."));
        edARQUIVO->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!edARQUIVO->Validar(false)) {
        edARQUIVO->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// --- the process's steps ------------------------------------------------------------------------

bool TfrImportacaoLancamentoViaArquivo::PodeIniciarProcesso()
{
    // An index below 0 means that no item is selected. This is tested before the base class
    // checks, so its message is the first the user sees.
    if (cbSeqValidPart->ItemIndex() < 0) {
        DlgInfOk(QStringLiteral("Selecione a sequência de validação de participante."));
        cbSeqValidPart->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!TfrProcesso_Empresa_Padrao_QZM::PodeIniciarProcesso())
        return false;
    // The file is examined last, once the base class has accepted its own conditions.
    return fPodeExecutar();
}

// The result has the opposite sense to PodeIniciarProcesso: true means that a problem was found
// and already reported.
bool TfrImportacaoLancamentoViaArquivo::GetInconsistencia()
{
    if (TfrProcesso_Empresa_Padrao_QZM::GetInconsistencia())
        return true;
    // The layout is checked before the exchange plan, and the first code that fails ends the loop,
    // so the user gets one message per attempt with the focus on that field.
    for (TEdit_Codigo_Search_ZorvantA *ed : {edCodImpLanc, edCODPLATROCAINT}) {
        if (ed->Vale())
            continue;
        const QString msg = ed->GetMensagemInconsistencia();
        // The edit's own message is preferred; when it has none, code 12 would give "Código 12 não
        // cadastrado."
        DlgWarOk(msg.isEmpty() ? QStringLiteral("Código %1 não cadastrado.").arg(ed->Codigo()) : msg);
        ed->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Runs the import in full before returning, after the base class has done its own start. The
// marker is read here to choose the routine, and again whenever a worker is created.
void TfrImportacaoLancamentoViaArquivo::InicioProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::InicioProcesso();
    if (RotinaAntiga())
        executaRotinaAntiga();
    else
        executaRotinaAtual();
}

// Runs the import on the entry manager. Dates, check boxes and the layout code are passed as the
// values they have at this moment, whereas the company, plan and file go as the edits themselves.
void TfrImportacaoLancamentoViaArquivo::executaRotinaAntiga()
{
    // 0 stands for no layout chosen.
    const int layout = edCodImpLanc->IsBlank() ? 0 : edCodImpLanc->ValorInteger();
    edCODEMP->setFocus(Qt::OtherFocusReason);
    // Creates the worker again for this run. The marker is read once more inside, so the result
    // may be the current import worker, which is why the pointer is tested below.
    CreateDAO();
    TLancamentoMGR *antiga = ImportacaoAntiga();
    if (!antiga) // the marker went away between the two looks
        return executaRotinaAtual();
    antiga->GetImportacaoLancTxt(kImportacaoArquivoSistema, edCODEMP, edCODPLATROCAINT, edARQUIVO, this,
                                 QStringLiteral(","), ckRateioAutomatico->isChecked(), BloqueioLancamento_QZM,
                                 spGerarTransacao, edDATINI->text(), edDATFIN->text(), SelecionaFiliais, layout,
                                 ckAlterarComplemento->isChecked());
}

// Configures the import worker and executes it. Unlike the older call, it hands over the date
// edits and check boxes themselves instead of their values; the participant sequence is passed as
// a plain index.
void TfrImportacaoLancamentoViaArquivo::executaRotinaAtual()
{
    // A screen opened with the marker holds the entry manager; the current
    // routine never runs on it.
    if (!ImportacaoAtual())
        criaImportacao();
    // Fetched only now because criaImportacao may have just replaced the object.
    TImportacaoLancamentoContabilTxtMgr *imp = ImportacaoAtual();
    if (!imp) // the marker came back between the two looks
        return executaRotinaAntiga();
    // The worker may be left from an earlier run, so its settings are assigned again before each
    // execution.
    imp->SetOwner(this);
    imp->SetTypeSistema(kImportacaoArquivoSistema);
    imp->SetTypeLancamento(tlIntegracao_TXT);
    imp->SetCodEmp(edCODEMP);
    imp->SetEditCodPlaTrocaInt(edCODPLATROCAINT);
    imp->SetArquivo(edARQUIVO);
    imp->SetEditCkRateioAutomatico(ckRateioAutomatico);
    imp->SetBloqueioLancamento(BloqueioLancamento_QZM);
    imp->SetToolButtonTransacaoAut(spGerarTransacao);
    imp->SetDataIni(edDATINI);
    imp->SetDataFim(edDATFIN);
    imp->SetSelecionaFiliais(SelecionaFiliais);
    imp->SetEditCodGeradorImpLanc(edCodImpLanc);
    imp->SetEditCkAlterarComplemento(ckAlterarComplemento);
    imp->SetInconsistencias_QZM(Inconsistencias_QZM);
    imp->SetSeqValidacaoParticipante(cbSeqValidPart->ItemIndex());
    imp->FReplace = QStringLiteral("ç|ç@ç");
    // Called after all the settings above, so an override can still change any of them before
    // Execute.
    OnBeforeExecute();
    imp->Execute();
}

// Besides its place among the process steps, this is called by executaRotinaAntiga to get a fresh
// worker. Any worker already held is deleted by criaImportacao.
void TfrImportacaoLancamentoViaArquivo::CreateDAO()
{
    TfrProcesso_Empresa_Padrao_QZM::CreateDAO();
    criaImportacao();
}

void TfrImportacaoLancamentoViaArquivo::SelectProcesso() { TfrProcesso_Empresa_Padrao_QZM::SelectProcesso(); }

void TfrImportacaoLancamentoViaArquivo::ChamaProcesso() { TfrProcesso_Empresa_Padrao_QZM::ChamaProcesso(); }

void TfrImportacaoLancamentoViaArquivo::Processo()
{
    // The whole import ran in InicioProcesso.
}

// Counts one use of the feature after the base class has finished. The default GetCodigoRecurso
// returns -1, which skips the count; a subclass turns it on by returning a number above 0.
void TfrImportacaoLancamentoViaArquivo::FimProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::FimProcesso();
    const int recurso = GetCodigoRecurso();
    if (recurso > 0)
        TResourceCountQZM::Increment(this, recurso, kImportacaoArquivoSistema);
}

void TfrImportacaoLancamentoViaArquivo::PosicionaFocus() { TfrProcesso_Empresa_Padrao_QZM::PosicionaFocus(); }

// Makes the screen known to the class registry by name. The finalization removes it with the same
// string, so the two must be changed together.
void uImportacaoLancamentoViaArquivo_Initialization()
{
    RegisterClass<TfrImportacaoLancamentoViaArquivo>(QStringLiteral("TfrImportacaoLancamentoViaArquivo"));
}

void uImportacaoLancamentoViaArquivo_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrImportacaoLancamentoViaArquivo"));
}

} // namespace zorv
