/*
 * Edits the year-end closing preparation of a political party: the posting options plus a checked
 * list of the accounts to close. Leaving the plan field resolves the account and history plans,
 * fills the list and then fetches the accounts that already belong to some preparation. That
 * fetched list and the code on screen together decide the check marks, so both must be current
 * before the list is marked. Saving first validates the options, then obtains a code if there is
 * none, and brings the account rows in memory into line with the marks. After a save or a delete
 * the prepared accounts are fetched again.
 */
#include "period_end/uPreEncExePartidoPolitico.h"
#include "period_end/uPreparacaoEncerramentoExe.h"

#include "period_end/PreparacaoEncerramentoRegras.h"
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREP_PPLTDBMGR.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TListViewDB_QZM.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

namespace zorv {

namespace {

// One text serves both the tooltip of a prepared account and the rule that stops an account from
// being checked, so the two cannot drift apart.
const QString &dicaContaPreparada()
{
    static const QString t = QStringLiteral("Conta para encerramento já preparada");
    return t;
}

} // namespace

// The order matters: each panel method appends itself to the layout of pnCadastro_Padrao, which
// must therefore exist first. The key panel comes before the options because the code fields there
// take edCODPLANOONLINE as their master.
TfrPreEncExePartidoPolitico::TfrPreEncExePartidoPolitico(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frPreEncExePartidoPolitico"));
    setWindowTitle(QStringLiteral("Preparação de encerramento do exercício para partidos políticos"));
    resize(760, 620);
    new QVBoxLayout(pnCadastro_Padrao);
    montaPainelChave();
    montaPainelOpcoes();
    montaPainelContas();
    FInconsistencias = new TInconsistencias_QZM(this);
}

TfrPreEncExePartidoPolitico::~TfrPreEncExePartidoPolitico() = default;

void TfrPreEncExePartidoPolitico::montaPainelChave()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout;
    MontaEditPlanoOnline(p, lbCODPLANOONLINE, edCODPLANOONLINE, pnNomPlanoOnline);
    connect(edCODPLANOONLINE, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODPLANOONLINEExit(); });

    cbTipo = new TComboBox_Padrao_QZM(p);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // The position in this list is the value stored in BDTIPO (the field is bound as
    // ltComboBox_Index and tipo() returns the index), so reordering the items would change the
    // meaning of saved rows. The signal is connected only after the items and the index are set,
    // so filling the combo does not run cbTipoChange.
    cbTipo->SetItems(C_TIPOS_PREP_PARTIDO());
    cbTipo->setCurrentIndex(0);
    lbTipo = new QLabel(QStringLiteral("Encerramento:"), p);
    lbTipo->setObjectName(QStringLiteral("lbTipo"));
    lbTipo->setBuddy(cbTipo);
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this](int) { cbTipoChange(); });

    edChaveZer = new TEdit_Codigo_Search_ZorvantA(p);
    edChaveZer->setObjectName(QStringLiteral("edChaveZer"));
    edChaveZer->SetTypeCodeZorvantA(tcPrepEncExePartPoliticos);
    edChaveZer->SetEditMaster(edCODPLANOONLINE);
    edChaveZer->SetAceitaRetornoNulo(true);
    edChaveZer->SetDigitos(6);
    edChaveZer->SetSearchClass(QStringLiteral("TfrConsultaPrepEncExePartPoliticos"));
    edChaveZer->setFixedWidth(80);
    lbChaveZer = new QLabel(QStringLiteral("Código:"), p);
    lbChaveZer->setObjectName(QStringLiteral("lbChaveZer"));
    lbChaveZer->setBuddy(edChaveZer);
    connect(edChaveZer, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edChaveZerExit(); });

    g->addWidget(lbCODPLANOONLINE, 0, 0);
    g->addWidget(edCODPLANOONLINE, 0, 1);
    g->addWidget(pnNomPlanoOnline, 0, 2, 1, 3);
    g->addWidget(lbTipo, 1, 0);
    g->addWidget(cbTipo, 1, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(lbChaveZer, 1, 3, Qt::AlignRight);
    g->addWidget(edChaveZer, 1, 4, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
    static_cast<QVBoxLayout *>(p->layout())->addLayout(g);
}

void TfrPreEncExePartidoPolitico::montaPainelOpcoes()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout;
    int linha = 0;
    // Builds one row of a code field with its label and description panel, and moves the caller's
    // row counter on by reference. The expression nome + 2 skips the "ed" prefix: "edCODTPLA"
    // gives the label "lbCODTPLA" and the panel "pnNomCODTPLA". A name without a two-letter prefix
    // would lose its first letters.
    auto codigo = [&](QWidget *pai, QGridLayout *lay, int &l, const char *nome, const QString &texto,
                      TTipoCodigo kind) {
        auto *e = new TEdit_Codigo_Search_ZorvantA(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->SetTypeCodeZorvantA(kind);
        e->SetEditMaster(edCODPLANOONLINE);
        e->SetAceitaRetornoNulo(true);
        e->setFixedWidth(80);
        auto *painel = novoPainelNome(pai, (QByteArray("pnNom") + (nome + 2)).constData());
        e->SetPainelDescricao(painel);
        auto *r = new QLabel(texto, pai);
        r->setObjectName(QStringLiteral("lb") + QString::fromLatin1(nome + 2));
        r->setBuddy(e);
        lay->addWidget(r, l, 0);
        lay->addWidget(e, l, 1);
        lay->addWidget(painel, l, 2);
        ++l;
        return e;
    };
    // Same row scheme for free text: no description panel, so the field spans columns 1 and 2, and
    // max limits the characters that can be typed.
    auto texto = [&](QWidget *pai, QGridLayout *lay, int &l, const char *nome, const QString &caption, int max) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(max);
        auto *r = new QLabel(caption, pai);
        r->setObjectName(QStringLiteral("lb") + QString::fromLatin1(nome + 2));
        r->setBuddy(e);
        lay->addWidget(r, l, 0);
        lay->addWidget(e, l, 1, 1, 2);
        ++l;
        return e;
    };
    edCODTPLA = codigo(p, g, linha, "edCODTPLA", QStringLiteral("Conta contrapartida:"), tcContasPlanoContasAnalitica);
    edCODTPHI = codigo(p, g, linha, "edCODTPHI", QStringLiteral("Histórico:"), tcHistPlanoHistoricos);
    edCOMPL = texto(p, g, linha, "edCOMPL", QStringLiteral("Complemento:"), 200);
    edLOTE = texto(p, g, linha, "edLOTE", QStringLiteral("Lote:"), 10);
    ckCP = novaCaixa(p, "ckCP", QStringLiteral("Lançar contrapartida"));
    g->addWidget(ckCP, linha++, 1, 1, 2, Qt::AlignLeft);
    ckTRANSPL = novaCaixa(p, "ckTRANSPL", QStringLiteral("Conta transferência para patrimônio líquido "));
    g->addWidget(ckTRANSPL, linha++, 1, 1, 2, Qt::AlignLeft);
    // Uses clicked, not toggled: clicked is not emitted when code sets the box, so loading a
    // record does not run ckTRANSPLClick and wipe the transfer fields. The container events
    // therefore have to set the panel's enabled state themselves.
    connect(ckTRANSPL, &QCheckBox::clicked, this, [this](bool) { ckTRANSPLClick(); });

    // The transfer fields are children of this frame, so enabling or disabling the frame does the
    // same for all of them at once. They use their own grid and row counter, lt.
    pnTransferencia = new QFrame(p);
    pnTransferencia->setObjectName(QStringLiteral("pnTransferencia"));
    auto *t = new QGridLayout(pnTransferencia);
    t->setContentsMargins(0, 0, 0, 0);
    int lt = 0;
    edPLCTALUCRO = codigo(pnTransferencia, t, lt, "edPLCTALUCRO", QStringLiteral("Conta de lucro:"),
                          tcContasPlanoContasAnalitica);
    edPLCTAPREJUIZO = codigo(pnTransferencia, t, lt, "edPLCTAPREJUIZO", QStringLiteral("Conta de prejuízo:"),
                             tcContasPlanoContasAnalitica);
    edPLHIST = codigo(pnTransferencia, t, lt, "edPLHIST", QStringLiteral("Histórico da transferência:"),
                      tcHistPlanoHistoricos);
    edPLCOMPL = texto(pnTransferencia, t, lt, "edPLCOMPL", QStringLiteral("Complemento da transferência:"), 200);
    edPLLOTE = texto(pnTransferencia, t, lt, "edPLLOTE", QStringLiteral("Lote da transferência:"), 10);
    t->setColumnStretch(2, 1);
    // The transfer's captions line up with the ones above the panel.
    t->setColumnMinimumWidth(0, 200);
    g->setColumnMinimumWidth(0, 200);
    g->addWidget(pnTransferencia, linha++, 0, 1, 3);
    g->setColumnStretch(2, 1);
    static_cast<QVBoxLayout *>(p->layout())->addLayout(g);
}

void TfrPreEncExePartidoPolitico::montaPainelContas()
{
    gbContas = new QGroupBox(QStringLiteral(" Contas para encerramento"), pnCadastro_Padrao);
    gbContas->setObjectName(QStringLiteral("gbContas"));
    auto *l = new QVBoxLayout(gbContas);
    lvLista = new TListViewDB_QZM(gbContas);
    lvLista->setObjectName(QStringLiteral("lvLista"));
    // The key of a list item is the account code. The marks, the prepared-account tests and the
    // saving all compare this key as an integer.
    lvLista->SetCampoChave(QStringLiteral("CONTA"));
    lvLista->AddColuna(QStringLiteral("Conta"), QStringLiteral("CONTA"), 90);
    lvLista->AddColuna(QStringLiteral("Classificação"), QStringLiteral("BDCTALON"), 150);
    lvLista->AddColuna(QStringLiteral("Nome Conta"), QStringLiteral("BDNOMCTA"), 360);
    // Column positions count from 0, so 1 is the BDCTALON column added second. Inserting a column
    // before it means changing this number too.
    lvLista->SetColunaClassificacao(1);
    lvLista->SetRegraHierarquia(true);
    // The rule is a callback reading FContasPreparadas and the code on screen when it is called,
    // so it follows a change of either without being set again.
    lvLista->SetNaoMarcavel([this](const TListViewDB_QZM &, const QTreeWidgetItem *item) { return ContaPreparadaOutra(item); },
                            dicaContaPreparada());
    // The warning of a popup command is shown once for the whole command.
    FOnClickEvent = lvLista->HandlerPopup();
    // The list's own handler has to be saved in FOnClickEvent before this one replaces it. Taken
    // afterwards, it would be this same lambda, which would then call itself without end.
    lvLista->SetHandlerPopup([this](QObject *sender) {
        FExibeMsgUmaVez = true;
        lvLista->SetExibeMsgUmaVez(true);
        FOnClickEvent(sender);
        lvLista->SetExibeMsgUmaVez(false);
        FExibeMsgUmaVez = false;
    });
    l->addWidget(lvLista);
    static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addWidget(gbContas, 1);
}

// Creates three data objects: the preparation itself, its account rows as an aggregate kept in
// memory, and a separate one that only feeds the list on screen. They are created before
// ligaContainer() because its events use them. The closing ckTRANSPLClick() gives the transfer
// panel its starting state.
TDAOFactory *TfrPreEncExePartidoPolitico::SetDAOFactory()
{
    FPreparacaoDAO = TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::CreateMgr(this, true);
    FPreparacaoDAO->SetSearch(QStringLiteral("TfrConsultaPrepEncExePartPoliticos"));
    FContasDAO = new TZORV_TENCEXE_PREP_CONTAS_PPLTMGR(this, tpMemory);
    FPreparacaoDAO->AddAggregateDAO(FContasDAO);
    FContasGridDAO = new TDAOFactory(this, QString(), QStringLiteral("tbContasEncerramento"), QString());
    ligaContainer();
    ckTRANSPLClick();
    return FPreparacaoDAO;
}

void TfrPreEncExePartidoPolitico::ligaContainer()
{
    TFieldsContainer *f = FieldsContainer;
    // The three fields added with true (plan, kind and code) are the same values
    // abreContasDoRegistro() uses to find the account rows of a preparation.
    f->Add(edCODPLANOONLINE, ltInteger, true);
    f->Add(cbTipo, QStringLiteral("BDTIPO"), ltComboBox_Index, true);
    f->Add(edChaveZer, QStringLiteral("BDCHAVEZER"), ltInteger, true);
    f->Add(edCODTPLA, ltInteger);
    f->Add(edCODTPHI, ltInteger);
    f->Add(edCOMPL, ltString);
    f->Add(edLOTE, ltString);
    f->Add(ckCP, ltBoolean);
    f->Add(ckTRANSPL, ltBoolean);
    f->Add(edPLCTALUCRO, ltInteger);
    f->Add(edPLCTAPREJUIZO, ltInteger);
    f->Add(edPLHIST, ltInteger);
    f->Add(edPLCOMPL, ltString);
    f->Add(edPLLOTE, ltString);
    f->AfterLoadFields = [this](TFieldsContainer &) {
        // The names of the codes loaded are shown beside them.
        for (TEdit_Codigo_Search_QZM *e : {edCODTPLA, edCODTPHI, edPLCTALUCRO, edPLCTAPREJUIZO, edPLHIST})
            if (!e->IsBlank())
                e->Validar();
        // The check box was set by the load and not by a click, so the panel has to be brought
        // into line here.
        pnTransferencia->setEnabled(ckTRANSPL->isChecked());
        abreContasDoRegistro();
    };
    f->AfterInsert = [this](TFieldsContainer &) {
        pnTransferencia->setEnabled(ckTRANSPL->isChecked());
        abreContasDoRegistro();
    };
    // Clearing the fields normally leaves no code on screen, so the marks are worked out again.
    // During a delete this is skipped, because AfterDelete fetches the prepared accounts again and
    // marks the list from the new data.
    f->OnClearFields = [this](TFieldsContainer &) {
        pnTransferencia->setEnabled(false);
        if (!FDeletando)
            marcaContasDoRegistro();
    };
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { validaGravacao(inconsistente); };
    f->BeforePost = [this](TFieldsContainer &, bool &abortar) { antesDeGravar(abortar); };
    // The accounts just saved count as prepared only after this fetch; until then the marks and
    // tooltips would come from the list read before the save.
    f->AfterConfirmation = [this](TFieldsContainer &) { CarregaContasPreparadas(); };
    f->BeforeDelete = [this](TFieldsContainer &, bool &) { FDeletando = true; };
    f->AfterDelete = [this](TFieldsContainer &) {
        FDeletando = false;
        CarregaContasPreparadas();
    };
}

// Returns 0 for a blank field, and callers take 0 as "no plan chosen".
int TfrPreEncExePartidoPolitico::planoOnline() const
{
    return edCODPLANOONLINE->IsBlank() ? 0 : edCODPLANOONLINE->ValorInteger();
}

// A combo with nothing selected has index -1, which is raised to 0, the first kind.
int TfrPreEncExePartidoPolitico::tipo() const { return qMax(0, cbTipo->currentIndex()); }

// Returns 0 for a blank field, which stands for a preparation that has no code yet.
int TfrPreEncExePartidoPolitico::chaveEditada() const
{
    return edChaveZer->IsBlank() ? 0 : edChaveZer->ValorInteger();
}

// Empties the transfer fields whichever way the box was clicked: unchecking leaves no hidden
// values behind, and checking starts from blank fields. Since it clears, it must not be called
// after a record is loaded.
void TfrPreEncExePartidoPolitico::ckTRANSPLClick()
{
    for (QLineEdit *e : {static_cast<QLineEdit *>(edPLCTALUCRO), static_cast<QLineEdit *>(edPLCTAPREJUIZO),
                         static_cast<QLineEdit *>(edPLHIST), edPLCOMPL, edPLLOTE})
        e->clear();
    pnTransferencia->setEnabled(ckTRANSPL->isChecked());
}

// A blank or invalid plan changes nothing. Otherwise the two plans are resolved first, because
// CarregaContas() reads FPlanoContas, and they are handed to this field, the master of the other
// code fields. The prepared accounts come last, so that the marks fall on the items of the new
// list.
void TfrPreEncExePartidoPolitico::edCODPLANOONLINEExit()
{
    if (edCODPLANOONLINE->IsBlank() || !edCODPLANOONLINE->Vale())
        return;
    TZORV_EMPRESAS_TENCEXE_PREPMGR::PlanosDoPlanoOnline(ConexaoDoDono(this), planoOnline(), &FPlanoContas,
                                                        &FPlanoHistorico);
    edCODPLANOONLINE->SetCodigoPlanoContas(FPlanoContas);
    edCODPLANOONLINE->SetCodigoPlanoHistoricos(FPlanoHistorico);
    CarregaContas();
    CarregaContasPreparadas();
}

// The code decides which accounts are the preparation's own, so the marks are redone even when
// CarregaContas() finds nothing to reload and leaves them alone.
void TfrPreEncExePartidoPolitico::edChaveZerExit()
{
    CarregaContas();
    marcaContasDoRegistro();
}

// Prepared accounts are fetched by kind, while the account list depends on the plan alone, so only
// the former are read again.
void TfrPreEncExePartidoPolitico::cbTipoChange()
{
    if (planoOnline() > 0)
        CarregaContasPreparadas();
}

// With no account plan the list is emptied. Otherwise the accounts are queried each time, but the
// items are rebuilt only when PrecisaRecarregar() asks for it. Rebuilt items need their marks and
// tooltips again, hence the call at the end.
void TfrPreEncExePartidoPolitico::CarregaContas()
{
    if (FPlanoContas <= 0) {
        lvLista->Limpar();
        return;
    }
    TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::AbreContasTitulosResultado(*FContasGridDAO, FPlanoContas);
    if (lvLista->PrecisaRecarregar(FContasGridDAO->DataSet())) {
        FContasGridDAO->First();
        lvLista->Carregar(FContasGridDAO->DataSet());
        marcaContasDoRegistro();
    }
}

// Without a plan the list of prepared accounts becomes empty, and the marking still runs so that
// earlier marks and tooltips disappear.
void TfrPreEncExePartidoPolitico::CarregaContasPreparadas()
{
    FContasPreparadas = planoOnline() > 0
                            ? TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::ContasPreparadasDoTipo(ConexaoDoDono(this),
                                                                                       planoOnline(), tipo())
                            : QList<ContaPreparadaPartido>();
    marcaContasDoRegistro();
}

// Takes in the preparation on screen as well as others, and decides the tooltip only. Whether an
// account may be checked is decided by ContaPreparadaOutra().
bool TfrPreEncExePartidoPolitico::ContaPreparada(const QTreeWidgetItem *item) const
{
    return item && ContaJaPreparada(FContasPreparadas, lvLista->Chave(item).toInt(), lvLista->Classificacao(item));
}

// Passes the code on screen so that a preparation's own accounts can be told from those of others;
// a new preparation passes 0.
bool TfrPreEncExePartidoPolitico::ContaPreparadaOutra(const QTreeWidgetItem *item) const
{
    return item && ContaPreparadaEmOutra(FContasPreparadas, lvLista->Chave(item).toInt(),
                                         lvLista->Classificacao(item), chaveEditada());
}

// Rebuilds the marks from FContasPreparadas, so marks the user has made but not saved are lost.
// Example: with account 120 under code 7 and account 130 under code 9, code 7 on screen checks 120
// and unchecks 130. With no code on screen the set stays empty and everything is unchecked.
void TfrPreEncExePartidoPolitico::marcaContasDoRegistro()
{
    // Checked exactly when the preparation on screen owns the account.
    const int chave = chaveEditada();
    QSet<int> proprias;
    if (chave > 0)
        for (const ContaPreparadaPartido &c : FContasPreparadas)
            if (c.chave == chave)
                proprias.insert(c.conta);
    for (int i = 0; i < lvLista->Count(); ++i) {
        QTreeWidgetItem *item = lvLista->Item(i);
        lvLista->SetChecked(item, proprias.contains(lvLista->Chave(item).toInt()));
        const QString dica = ContaPreparada(item) ? dicaContaPreparada() : QString();
        for (int c = 0; c < lvLista->columnCount(); ++c)
            item->setToolTip(c, dica);
    }
    lvLista->Repintar();
}

void TfrPreEncExePartidoPolitico::abreContasDoRegistro()
{
    // The rows of the preparation on screen (none for a new one), edited in memory.
    FContasDAO->AbreContasDaPreparacao(planoOnline(), tipo(), chaveEditada() > 0 ? chaveEditada() : -1);
    marcaContasDoRegistro();
}

// The rules name the control of each finding, and findChild() looks it up by object name, so
// renaming a control here breaks that link. The old findings are cleared first, and a single new
// one is enough to refuse the save.
void TfrPreEncExePartidoPolitico::validaGravacao(bool &inconsistente)
{
    OpcoesPreparacaoEnc o;
    o.Conta = edCODTPLA->ValorInteger();
    o.Historico = edCODTPHI->ValorInteger();
    o.Transferencia = ckTRANSPL->isChecked();
    o.Lucro = edPLCTALUCRO->ValorInteger();
    o.Prejuizo = edPLCTAPREJUIZO->ValorInteger();
    o.HistoricoTrans = edPLHIST->ValorInteger();
    FInconsistencias->Clear();
    for (const LinhaValidacaoPrep &l : ValidaPreparacaoPartido(o, lvLista->CheckedCount()))
        FInconsistencias->Add_Erro(l.texto, findChild<QWidget *>(l.controle));
    if (FInconsistencias->Count() > 0) {
        FInconsistencias->Execute();
        inconsistente = true;
    }
}

// Runs before the row is written. The code has to be settled first, since each new account row
// carries it, and a failure to get one leaves before any account row is touched. A delete has
// nothing to prepare and returns at once.
void TfrPreEncExePartidoPolitico::antesDeGravar(bool &abortar)
{
    if (FDeletando)
        return;
    TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR *m = FPreparacaoDAO;
    int chave = int(m->FN("BDCHAVEZER").AsInteger());
    if (chave <= 0) {
        // The server hands the new preparation its code before the row is written.
        try {
            chave = TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::ReservaChave(ConexaoDoDono(this));
        } catch (const EZorvanta &e) {
            DlgWarOk(e.message());
            abortar = true;
            return;
        }
        m->FN("BDCHAVEZER").SetAsInteger(chave);
        // The field on screen needs the code too: chaveEditada() reads it from there, and the
        // marking after the save uses it to recognise the preparation's own accounts.
        edChaveZer->SetValorInteger(chave);
    }
    // Plans that were not resolved are stored as null, not as 0.
    m->FN("BDCODPLAPADRAO").SetValue(FPlanoContas > 0 ? QVariant(FPlanoContas) : QVariant());
    m->FN("BDCODHIST").SetValue(FPlanoHistorico > 0 ? QVariant(FPlanoHistorico) : QVariant());
    // With the transfer switched off its five columns are stored as null, whatever they held
    // before.
    if (!ckTRANSPL->isChecked())
        for (const char *c : {"BDPLCTALUCRO", "BDPLCTAPREJUIZO", "BDPLHIST", "BDPLCOMPL", "BDPLLOTE"})
            m->FN(c).SetValue(QVariant());

    // The account list: rows no longer checked go, new ones come; rows that
    // stay are left alone, and other preparations' rows are never loaded.
    QSet<int> marcadas;
    for (const QVariant &v : lvLista->ChavesMarcadas())
        marcadas.insert(v.toInt());
    QSet<int> existentes;
    ClientDataSet &ds = FContasDAO->DataSet();
    ds.First();
    while (!ds.EOF()) {
        const int conta = int(ds.FN("BDCTAENC").AsInteger());
        // Drops rows that are unchecked or repeat an account already kept. After a delete the
        // cursor already stands on the following row, so Next() is called only for kept rows;
        // calling it here too would skip one. Example: rows 10, 20, 20, 30 with 10, 20 and 40
        // checked keep 10 and one 20, and the loop below then adds 40.
        if (!marcadas.contains(conta) || existentes.contains(conta)) {
            FContasDAO->Delete(false);
            continue;
        }
        existentes.insert(conta);
        ds.Next();
    }
    for (const QVariant &v : lvLista->ChavesMarcadas()) {
        const int conta = v.toInt();
        if (existentes.contains(conta))
            continue;
        FContasDAO->Append();
        FContasDAO->FN("BDCODPLANOONLINE").SetAsInteger(planoOnline());
        FContasDAO->FN("BDCHAVEZER").SetAsInteger(chave);
        FContasDAO->FN("BDTIPO").SetAsInteger(tipo());
        FContasDAO->FN("BDCODPLAPADRAO").SetValue(FPlanoContas > 0 ? QVariant(FPlanoContas) : QVariant());
        FContasDAO->FN("BDCTAENC").SetAsInteger(conta);
        FContasDAO->Post();
        // Recording the account just added keeps a key that occurs twice among the checked ones
        // from producing two rows.
        existentes.insert(conta);
    }
}

// The first parameter, when given, is the plan to open with. It is only kept here, and FormShow()
// applies it once the form is shown.
void TfrPreEncExePartidoPolitico::SetListaObj(const TListaObj &lista)
{
    TfrCadastro_Padrao_QZM::SetListaObj(lista);
    if (lista.Count() > 0)
        m_planoInicial = int(lista.Integer(0));
}

void TfrPreEncExePartidoPolitico::FormShow()
{
    TfrCadastro_Padrao_QZM::FormShow();
    edCODPLANOONLINE->setFocus();
    if (m_planoInicial > 0) {
        // As if the plan had been typed and Enter pressed: on to the kind.
        edCODPLANOONLINE->SetValorInteger(m_planoInicial);
        // Used once: showing the form again does not put this plan back over what the user has
        // chosen. If the plan does not validate, the focus stays on the plan field and nothing is
        // loaded.
        m_planoInicial = 0;
        if (edCODPLANOONLINE->Validar()) {
            edCODPLANOONLINEExit();
            cbTipo->setFocus();
        }
    }
}

// Escape closes the form only from the plan field, the first one. From other controls the key goes
// to the base form, and returning here keeps the base from handling the same key again.
void TfrPreEncExePartidoPolitico::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && edCODPLANOONLINE->hasFocus()) {
        TeclaTratada();
        close();
        return;
    }
    TfrCadastro_Padrao_QZM::FormKeyDown(event);
}

// Registers the form under its class name; the finalization has to use the same string to remove
// it.
void uPreEncExePartidoPolitico_Initialization()
{
    RegisterClass<TfrPreEncExePartidoPolitico>(QStringLiteral("TfrPreEncExePartidoPolitico"));
}

void uPreEncExePartidoPolitico_Finalization() { UnRegisterClass(QStringLiteral("TfrPreEncExePartidoPolitico")); }

} // namespace zorv
