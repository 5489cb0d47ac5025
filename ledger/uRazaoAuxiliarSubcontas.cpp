/*
 * Edits the subaccount details of one side, debit or credit, of an accounting entry. montaTela
 * builds the controls and binds most of them to table columns through FieldsContainer. SetListaDAO
 * then takes the managers from the caller, shows the entry's keys and either loads the side's row
 * or starts a new one; SetListaObj can lock the result for reading only. Saving passes through the
 * BeforePost hook and ends by closing the screen. FRASDAO is shared by all these steps and holds
 * the rows of both sides, so cancelling and closing must leave the rest of it alone.
 */
#include "ledger/uRazaoAuxiliarSubcontas.h"

#include "platform/accounting/ComplementosLancamento.h"
#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrRazaoAuxiliarSubcontas::TfrRazaoAuxiliarSubcontas(QWidget *parent) : TfrDigitacao_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frRazaoAuxiliarSubcontas"));
    setWindowTitle(QStringLiteral("Razão auxiliar das subcontas"));
    resize(640, 430);
    montaTela();
}

TfrRazaoAuxiliarSubcontas::~TfrRazaoAuxiliarSubcontas() = default;

// Runs from the constructor, before there is a manager. The hooks installed here that use FRASDAO
// therefore test it first, as SetListaDAO supplies it later.
void TfrRazaoAuxiliarSubcontas::montaTela()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout(p);
    g->setContentsMargins(12, 10, 12, 10);
    auto codigo = [p](const char *nome, TTipoCodigo tipo, int digitos, int largura) {
        auto *ed = new TEdit_Codigo_Search_ZorvantA(p);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->SetTypeCodeZorvantA(tipo);
        ed->SetDigitos(digitos);
        ed->setFixedWidth(largura);
        return ed;
    };
    auto texto = [p](const char *nome, int tamanho) {
        auto *ed = new TEdit_String_Padrao(p);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->setMaxLength(tamanho);
        return ed;
    };
    auto rotulo = [p](const char *nome, const QString &caption, QWidget *buddy) {
        auto *lb = new QLabel(caption, p);
        lb->setObjectName(QString::fromLatin1(nome));
        lb->setBuddy(buddy);
        return lb;
    };
    int linha = 0;
    // Places one line of the form and moves linha on, so after a call linha is the next free row
    // and linha - 1 the one just filled.
    auto poe = [g, &linha](QLabel *lb, QWidget *ed, QWidget *extra = nullptr, QWidget *extra2 = nullptr) {
        g->addWidget(lb, linha, 0);
        g->addWidget(ed, linha, 1);
        if (extra)
            g->addWidget(extra, linha, 2);
        if (extra2)
            g->addWidget(extra2, linha, 3);
        ++linha;
    };

    edCodEmp = codigo("edCodEmp", tcEmpresas, 9, 90);
    pnNomEmp = novoPainelNome(p, "pnNomEmp");
    edCodEmp->SetPainelDescricao(pnNomEmp);
    lbCodEmp = rotulo("lbCodEmp", QStringLiteral("Empresa:"), edCodEmp);
    poe(lbCodEmp, edCodEmp, pnNomEmp);

    edChave = codigo("edChave", tcNenhum, 6, 90);
    edChave->SetEditMaster(edCodEmp);
    // SetListaDAO leaves this edit empty when the entry has no key yet.
    edChave->SetAceitaRetornoNulo(true);
    lbChave = rotulo("lbChave", QStringLiteral("Chave:"), edChave);
    cbDebCre = new TComboBox_Padrao_QZM(p);
    cbDebCre->setObjectName(QStringLiteral("cbDebCre"));
    // The item order is data: the container binds this combo by index, and SetListaDAO maps
    // FDebCre 1 to index 1, "Credor". Reordering the items would swap the sides.
    cbDebCre->SetItems({QStringLiteral("Devedor"), QStringLiteral("Credor")});
    cbDebCre->setProperty("caption", QStringLiteral("Devedor/Credor"));
    cbDebCre->setFixedWidth(110);
    poe(lbChave, edChave, cbDebCre);

    edSubconta = codigo("edSubconta", tcContasPlanoContasAnalitica, 6, 90);
    edSubconta->SetEditMaster(edCodEmp);
    pnSubconta = novoPainelNome(p, "pnSubconta");
    edSubconta->SetPainelDescricao(pnSubconta);
    lbSubconta = rotulo("lbSubconta", QStringLiteral("Subconta:"), edSubconta);
    poe(lbSubconta, edSubconta, pnSubconta);

    edContaCorrelata = codigo("edContaCorrelata", tcContasPlanoContasAnalitica, 6, 90);
    edContaCorrelata->SetEditMaster(edCodEmp);
    pnContaCorrelata = novoPainelNome(p, "pnContaCorrelata");
    edContaCorrelata->SetPainelDescricao(pnContaCorrelata);
    lbContaCorrelata = rotulo("lbContaCorrelata", QStringLiteral("Conta correlata:"), edContaCorrelata);
    poe(lbContaCorrelata, edContaCorrelata, pnContaCorrelata);

    edCodNatSubCta = codigo("edCodNatSubCta", tcNatSubCta, 3, 90);
    pnCodNatSubCta = novoPainelNome(p, "pnCodNatSubCta");
    edCodNatSubCta->SetPainelDescricao(pnCodNatSubCta);
    // This panel is more than display: CodigoExplicacao reads its text back to decide whether the
    // CNPJ can be edited.
    pnCodExp = novoPainelNome(p, "pnCodExp");
    pnCodExp->setFixedWidth(50);
    lbCodNatSubCta = rotulo("lbCodNatSubCta", QStringLiteral("Natureza:"), edCodNatSubCta);
    poe(lbCodNatSubCta, edCodNatSubCta, pnCodNatSubCta, pnCodExp);
    // These three only show what the entry already holds. They are filled from RASValues and are
    // not added to FieldsContainer, so the container does not write them.
    for (QWidget *w : {static_cast<QWidget *>(edSubconta), static_cast<QWidget *>(edContaCorrelata),
                       static_cast<QWidget *>(edCodNatSubCta)})
        w->setEnabled(false);

    edCodPatrimonial = texto("edCodPatrimonial", 10);
    edCodPatrimonial->setFixedWidth(120);
    lbCodPatrimonial = rotulo("lbCodPatrimonial", QStringLiteral("Código patrimonial:"), edCodPatrimonial);
    poe(lbCodPatrimonial, edCodPatrimonial);

    emCNPJInvestida = texto("emCNPJInvestida", 18);
    // With the mask, an untouched edit still returns its separators, so a test for empty text
    // would never succeed; BeforePost looks for digits instead.
    emCNPJInvestida->setInputMask(QStringLiteral("99.999.999/9999-99; "));
    emCNPJInvestida->setToolTip(QStringLiteral("Digite um CNPJ"));
    emCNPJInvestida->setFixedWidth(150);
    lbCNPJInvestida = rotulo("lbCNPJInvestida", QStringLiteral("CNPJ investida:"), emCNPJInvestida);
    poe(lbCNPJInvestida, emCNPJInvestida);

    edQtdeInicial = new TEdit_Numerico_Padrao_QZM(p);
    edQtdeInicial->setObjectName(QStringLiteral("edQtdeInicial"));
    // Eight integer digits and no decimals limit the quantity to 99999999, in line with its
    // binding as an integer below.
    edQtdeInicial->SetDigitosInteiros(8);
    edQtdeInicial->SetDigitosDecimais(0);
    edQtdeInicial->SetSeparadorMilhar(false);
    edQtdeInicial->setFixedWidth(100);
    lbQtdeInicial = rotulo("lbQtdeInicial", QStringLiteral("Quantidade inicial:"), edQtdeInicial);
    poe(lbQtdeInicial, edQtdeInicial);

    edIdentificadorItem = texto("edIdentificadorItem", 30);
    lbIdentificadorItem = rotulo("lbIdentificadorItem", QStringLiteral("Identificador do item:"), edIdentificadorItem);
    poe(lbIdentificadorItem, edIdentificadorItem);
    // poe has already advanced linha, hence linha - 1. Adding the edit again moves it from its
    // single cell to one that spans two columns.
    g->addWidget(edIdentificadorItem, linha - 1, 1, 1, 2);

    edDescResumida = texto("edDescResumida", 50);
    lbDescResumida = rotulo("lbDescResumida", QStringLiteral("Descrição resumida:"), edDescResumida);
    poe(lbDescResumida, edDescResumida);
    // Same move as above, here across three columns for the longer text.
    g->addWidget(edDescResumida, linha - 1, 1, 1, 3);

    edData = new TEdit_Date_Padrao_QZM(p);
    edData->setObjectName(QStringLiteral("edData"));
    edData->setFixedWidth(100);
    lbData = rotulo("lbData", QStringLiteral("Data do reconhecimento contábil:"), edData);
    poe(lbData, edData);

    edVlrParcela = new TEdit_Numerico_Padrao_QZM(p);
    edVlrParcela->setObjectName(QStringLiteral("edVlrParcela"));
    edVlrParcela->SetDigitosInteiros(9);
    edVlrParcela->SetDigitosDecimais(2);
    edVlrParcela->setFixedWidth(130);
    lbVlrParcela = rotulo("lbVlrParcela", QStringLiteral("Parcela da realização:"), edVlrParcela);
    poe(lbVlrParcela, edVlrParcela);

    cbAdocao = new TComboBox_Padrao_QZM(p);
    cbAdocao->setObjectName(QStringLiteral("cbAdocao"));
    cbAdocao->SetItems({QStringLiteral("Não"), QStringLiteral("Sim")});
    cbAdocao->setFixedWidth(80);
    lbAdocao = rotulo("lbAdocao", QStringLiteral("Adoção inicial:"), cbAdocao);
    poe(lbAdocao, cbAdocao);

    g->setColumnStretch(2, 1);
    // linha is now the first row after the last field; giving it the stretch keeps the fields
    // together at the top when the window grows.
    g->setRowStretch(linha, 1);

    // The fields of one entry side; the toolbar keeps only saving, deleting
    // and cancelling.
    FieldsContainer->Add(edCodEmp, QStringLiteral("BDCODEMP"), ltInteger, true);
    FieldsContainer->Add(edChave, QStringLiteral("BDCHAVE"), ltInteger, true);
    FieldsContainer->Add(cbDebCre, QStringLiteral("BDDEBCRE"), ltComboBox_Index, true);
    FieldsContainer->Add(edCodPatrimonial, QStringLiteral("BDCODPATRIMONIAL"), ltString);
    FieldsContainer->Add(emCNPJInvestida, QStringLiteral("BDCNPJINVESTIDA"), ltString);
    FieldsContainer->Add(edQtdeInicial, QStringLiteral("BDQTDEINICIAL"), ltInteger);
    FieldsContainer->Add(edIdentificadorItem, QStringLiteral("BDIDENTIFICADORITEM"), ltString);
    FieldsContainer->Add(edDescResumida, QStringLiteral("BDDESCRESUMIDA"), ltString);
    FieldsContainer->Add(edData, QStringLiteral("BDDATARECONHECIMENTO"), ltDate);
    FieldsContainer->Add(edVlrParcela, QStringLiteral("BDVLRPARCELA"), ltCurrency);
    // The initial-adoption flag is a 'TRUE'/'FALSE' text shown as "Não"/"Sim":
    // read and written here, around the container.
    FieldsContainer->SetExitLastEdit(true);
    FieldsContainer->SetGeraNovoCodigo(true);
    FieldsContainer->setLastEdit(edVlrParcela);
    // Only the exact text 'TRUE' selects "Sim"; an empty or any other value shows as "Não".
    FieldsContainer->AfterLoadFields = [this](TFieldsContainer &) {
        if (FRASDAO)
            cbAdocao->setCurrentIndex(FRASDAO->FN("BDADOCAOINICIAL").AsString() == QStringLiteral("TRUE") ? 1 : 0);
    };
    FieldsContainer->AfterPostClick = [this](TFieldsContainer &c) { FieldsContainerAfterPostClick(c); };
    FieldsContainer->OnClearFields = [this](TFieldsContainer &c) { FieldsContainerClearFields(c); };
    // An empty CNPJ is kept as no CNPJ, not as the mask's punctuation; the
    // initial-adoption flag is kept as the 'TRUE'/'FALSE' of the table.
    FieldsContainer->BeforePost = [this](TFieldsContainer &, bool &) {
        if (!FRASDAO)
            return;
        // Keeps the digits alone: an untouched mask gives "../-", which becomes empty and is
        // stored as null. When there are digits, the column is not changed here.
        const QString digitos = emCNPJInvestida->text().remove(QRegularExpression(QStringLiteral("\\D")));
        if (digitos.isEmpty())
            FRASDAO->FN("BDCNPJINVESTIDA").SetValue(QVariant());
        // Index 1 is "Sim", matching the order given to SetItems and the test in AfterLoadFields.
        FRASDAO->FN("BDADOCAOINICIAL").SetAsString(TBoolean_QZM::BoolToStrBD(cbAdocao->currentIndex() == 1));
    };

    for (QToolButton *b : {spNovoCodigo, spLimpaCampos, spUltimoRegistro, spPrimeiro_Digitacao, spAnterior_Digitacao,
                           spProximo_Digitacao, spUltimo_Digitacao, spConsulta_Digitacao})
        b->setVisible(false);
    spCancelar->setToolTip(QStringLiteral("Cancelar (Esc)"));
    // One row, loaded or started by SetListaDAO: showing the screen starts no other.
    spNovoCodigo->setChecked(false);
    spLimpaCampos->setChecked(false);

    // Company and key identify the entry and come from the caller, so they are not typed here. The
    // remaining part of the row's key, cbDebCre, is disabled at the end of SetListaDAO.
    edCodEmp->setEnabled(false);
    edChave->setEnabled(false);
}

// Reads the explanation code from the panel text: "60" gives 60, while an empty or non-numeric
// text gives 0, which NaturezaComCNPJ does not accept.
int TfrRazaoAuxiliarSubcontas::CodigoExplicacao() const
{
    bool ok = false;
    const int codigo = pnCodExp->text().trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

// Tells whether the nature's explanation code calls for the CNPJ of the investee. SetListaDAO
// enables or disables that edit by the answer, so a further code has to be added here.
bool TfrRazaoAuxiliarSubcontas::NaturezaComCNPJ(int codigoExplicacao)
{
    return codigoExplicacao == 60 || codigoExplicacao == 65;
}

// The field Esc goes back to. It depends on the enabled state set by SetListaDAO: the CNPJ when
// the nature allows it, otherwise the patrimonial code.
QWidget *TfrRazaoAuxiliarSubcontas::PrimeiroCampo() const
{
    if (emCNPJInvestida->isEnabled())
        return emCNPJInvestida;
    return edCodPatrimonial;
}

// Works in a fixed order: managers, entry keys, nature and CNPJ, container, then the row. It
// relies on the controls montaTela created and on the caller having filled RASValues in the
// manager beforehand.
void TfrRazaoAuxiliarSubcontas::SetListaDAO(const QList<TDAOFactory *> &lista)
{
    TfrDigitacao_Padrao_QZM::SetListaDAO(lista);
    spOK->setEnabled(true);
    spExcluir->setEnabled(true);
    // Managers are taken by position. A short list or an object of another type gives null, and
    // without the side's manager the method stops here, before binding the container.
    FRASDAO = qobject_cast<TZORV_EMPRESAS_TLSUBCTAMGR *>(lista.value(complemento::kGerenteLado));
    FLancamentoDAO = qobject_cast<TLancamentoMGR *>(lista.value(complemento::kGerenteLancamento));
    if (!FRASDAO)
        return;
    const TRASValues &v = FRASDAO->RASValues;

    edCodEmp->SetValorInteger(v.FCodEmp);
    edCodEmp->Validar();
    // An entry not yet stored has key 0, shown as an empty edit instead of "0".
    if (v.FChave > 0)
        edChave->SetCodigo(QString::number(v.FChave));
    else
        edChave->clear();
    edSubconta->SetValorInteger(v.FSubconta);
    edSubconta->Validar();
    edContaCorrelata->SetValorInteger(v.FCorrelata);
    edContaCorrelata->Validar();
    edCodNatSubCta->SetValorInteger(v.FNatureza);
    // Cleared first so that no earlier code survives when the nature is zero or fails validation;
    // CodigoExplicacao then returns 0 and the CNPJ stays disabled.
    pnCodExp->clear();
    if (v.FNatureza > 0 && edCodNatSubCta->Validar())
        if (TDAOFactory *natureza = edCodNatSubCta->Registro())
            pnCodExp->setText(natureza->FN("BDCODEXP").AsString());
    cbDebCre->setCurrentIndex(v.FDebCre == 1 ? 1 : 0);
    // Has to follow the filling of pnCodExp, whose text it depends on: 65 enables the CNPJ, 70
    // would disable it.
    emCNPJInvestida->setEnabled(NaturezaComCNPJ(CodigoExplicacao()));

    // The container needs its manager before LoadFields, Edit or Insert is called on it below.
    FieldsContainer->SetDAOFactory(FRASDAO);
    // A manager that is already active is not selected again, because it may hold rows typed
    // earlier and not yet written.
    if (!FRASDAO->Active())
        FRASDAO->SelectLancamento(v.FCodEmp, v.FChave, v.FDebCre);

    // The side's row: by its key for a stored entry; a new entry (key 0) has
    // at most one row per side in memory, found by the side alone, so
    // reopening the screen edits what was typed before instead of adding a
    // second row.
    const bool achou = v.FChave > 0
                           ? FRASDAO->SearchKey(QStringLiteral("BDCODEMP;BDCHAVE;BDDEBCRE"), {v.FCodEmp, v.FChave, v.FDebCre})
                           : FRASDAO->SearchKey(QStringLiteral("BDCODEMP;BDDEBCRE"), {v.FCodEmp, v.FDebCre});
    // For company 1 and the debit side, stored entry 1234 is searched as {1, 1234, 0} and a new
    // entry as {1, 0}. A match is edited in place.
    if (achou) {
        FieldsContainer->LoadFields();
        FieldsContainer->Edit();
    } else {
        // Insert comes before the assignments, and company, key and side are set again after it,
        // so the new row starts with them whatever Insert does to the edits.
        FieldsContainer->Insert();
        // A new row: the side's keys, and the value and date of the entry.
        edCodEmp->SetValorInteger(v.FCodEmp);
        edCodEmp->Validar();
        if (v.FChave > 0)
            edChave->SetCodigo(QString::number(v.FChave));
        cbDebCre->setCurrentIndex(v.FDebCre == 1 ? 1 : 0);
        // Rounded to the two decimals the edit accepts: 1234.567 becomes 1234.57.
        edVlrParcela->SetValor(v.FValor.rounded(2));
        edData->SetData(v.FData);
        cbAdocao->setCurrentIndex(0);
    }
    // The side is part of the row's key, so changing it would turn this row into the other side's.
    // It is locked for loaded and new rows alike.
    cbDebCre->setEnabled(false);
    edCodPatrimonial->setFocus();
}

// Has to come after SetListaDAO, which enables the save and delete buttons and may enable the CNPJ
// edit, and so would undo the lock. Without the read-only mark the screen stays as SetListaDAO
// left it.
void TfrRazaoAuxiliarSubcontas::SetListaObj(const TListaObj &lista)
{
    TfrDigitacao_Padrao_QZM::SetListaObj(lista);
    FSomenteLeitura = complemento::SomenteLeitura(lista);
    if (FSomenteLeitura)
        aplicaSomenteLeitura();
}

void TfrRazaoAuxiliarSubcontas::aplicaSomenteLeitura()
{
    // Goes through the container's items, so a field added to the container is locked as well;
    // items without a control are skipped.
    for (const auto &it : FieldsContainer->Items())
        if (it.Control)
            it.Control->setEnabled(false);
    spOK->setEnabled(false);
    spExcluir->setEnabled(false);
    // Takes back the setting montaTela made for the last edit, now that saving is disabled.
    FieldsContainer->SetExitLastEdit(false);
}

void TfrRazaoAuxiliarSubcontas::FieldsContainerAfterPostClick(TFieldsContainer &)
{
    // The close waits for the event loop, so the container can finish its post before the screen
    // goes away. Passing this as the context drops the call if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { close(); });
}

// Called by the container whenever it clears its fields. The adoption flag is not reset here;
// SetListaDAO sets it to "Não" for a new row.
void TfrRazaoAuxiliarSubcontas::FieldsContainerClearFields(TFieldsContainer &)
{
    edCodPatrimonial->clear();
}

void TfrRazaoAuxiliarSubcontas::spCancelarClick()
{
    // Only the row on screen goes back: the manager holds the other side's
    // row too, typed earlier and not yet written with the entry.
    if (FRASDAO)
        FieldsContainer->Cancel();
    // With no manager there is no row to restore and the screen just closes.
    close();
}

// Blocks the owner while this screen is open. Direct children are enough, since disabling a widget
// disables what it contains; separate windows, this one included, are passed over.
void TfrRazaoAuxiliarSubcontas::FormCreate()
{
    TfrDigitacao_Padrao_QZM::FormCreate();
    // The owner form is disabled through its own controls: disabling the
    // form itself would disable this screen, its child window, as well.
    if (auto *dono = qobject_cast<TfrSimples_QZM *>(parent()))
        for (QWidget *w : dono->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w != this && !w->isWindow() && w->isEnabled()) {
                // Only controls that were enabled are disabled and remembered, so FormDestroy does
                // not switch on something the owner had already turned off.
                w->setEnabled(false);
                FDesabilitados << w;
            }
}

void TfrRazaoAuxiliarSubcontas::FormDestroy()
{
    // The manager belongs to the caller and can be used after this screen, so it must not keep a
    // pointer to this container. The comparison leaves alone a container that another screen has
    // attached since.
    if (FRASDAO && FRASDAO->GetFieldsContainer() == FieldsContainer)
        FRASDAO->SetFieldsContainer(nullptr);
    FieldsContainer->SetDAOFactory(nullptr);
    // QPointer turns null when its widget is destroyed, so owner controls deleted in the meantime
    // are skipped.
    for (const QPointer<QWidget> &w : std::as_const(FDesabilitados))
        if (w)
            w->setEnabled(true);
    FDesabilitados.clear();
    TfrDigitacao_Padrao_QZM::FormDestroy();
}

// Makes Esc work in two steps. From another field of this screen, the first press only returns to
// PrimeiroCampo; pressed again there, it goes to the base class. Esc with a modifier and other
// keys go straight to the base.
void TfrRazaoAuxiliarSubcontas::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        QWidget *primeiro = PrimeiroCampo();
        QWidget *foco = QApplication::focusWidget();
        // The focus may be on an inner widget of a composite edit, so being inside the first field
        // counts as being on it. Focus outside this screen does not trigger the step back.
        if (foco && foco != primeiro && !primeiro->isAncestorOf(foco) && isAncestorOf(foco)) {
            primeiro->setFocus(Qt::OtherFocusReason);
            // Marks the key as handled, and the return keeps the base class from also acting on
            // the same press.
            TeclaTratada();
            return;
        }
    }
    TfrDigitacao_Padrao_QZM::FormKeyDown(event);
}

void uRazaoAuxiliarSubcontas_Initialization()
{
    // The name must match the one removed in the finalization function below, or the entry would
    // remain registered.
    RegisterClass<TfrRazaoAuxiliarSubcontas>(QStringLiteral("TfrRazaoAuxiliarSubcontas"));
}

void uRazaoAuxiliarSubcontas_Finalization() { UnRegisterClass(QStringLiteral("TfrRazaoAuxiliarSubcontas")); }

} // namespace zorv
