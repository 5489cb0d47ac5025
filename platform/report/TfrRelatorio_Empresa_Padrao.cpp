/*
 * Gives a report screen its company: the edit with its name, the choice of branches and cost
 * centres, and the company's default configuration. A look-up that finds a company runs
 * edCODEMPAfterSearch, which loads the branches and decides which controls are available; leaving
 * the edit without a valid company switches them off. The cost centre controls depend on
 * m_possuiCC and the first check box, brought together in atualizaCC. Default configurations work
 * by pointing the shared ScreenUserConfig at another type and company for a while, so each method
 * that does so must put it back.
 */
#include "platform/report/TfrRelatorio_Empresa_Padrao.h"

#include "platform/db/TDAOFactory.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/BarraEmpresa.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrRelatorio_Empresa_Padrao::TfrRelatorio_Empresa_Padrao(QWidget *parent) : TfrRelatorio_Padrao_QZM(parent)
{
    const BarraEmpresa barra = criaBarraEmpresa(this, QStringLiteral("pnNOMEMP"), QMargins(12, 8, 12, 0));
    pnEmpresa = barra.pnEmpresa;
    lbCODEMP = barra.lbCODEMP;
    edCODEMP = barra.edCODEMP;
    spConsultaEmpresa = barra.spConsultaEmpresa;
    pnNOMEMP = barra.painelNome;
    // Both fields point to one widget, so a change through either shows in the other.
    pnNomEmp = pnNOMEMP;
    LayoutTela()->insertWidget(1, pnEmpresa);

    spFiliais = AddBotao(QStringLiteral("spFiliais"), QStringLiteral("Filiais"),
                         QStringLiteral("Selecionar as filiais da empresa"), style()->standardIcon(QStyle::SP_DirIcon));
    SelecionaFiliais = new TSelecionaFiliais_QZM(this);
    SelecionaFiliais->setObjectName(QStringLiteral("SelecionaFiliais"));
    SelecionaFiliais->SetEditEmpresa(edCODEMP);
    SelecionaFiliais->setSPFiliais(spFiliais);
    spCC = AddBotao(QStringLiteral("spCC"), QStringLiteral("Centros de custo"),
                    QStringLiteral("Selecionar os centros de custo"), style()->standardIcon(QStyle::SP_FileDialogListView));
    // Stays hidden until SetCheckBoxCC gives the screen a cost centre box.
    spCC->hide();
    SelecionaCentroCustos = new TSelecionaCentroCustos_QZM(this);
    SelecionaCentroCustos->setObjectName(QStringLiteral("SelecionaCentroCustos"));
    SelecionaCentroCustos->SetEditEmpresa(edCODEMP);
    spConfigPadraoRel->show();
    // Visible but off until edCODEMPAfterSearch finds that the company has a default
    // configuration.
    spConfigPadraoRel->setEnabled(false);

    edCODEMP->AfterSearch = [this](TEdit_Codigo_Search_QZM &ed, TDAOFactory *campos, bool &inconsistente) {
        Q_UNUSED(inconsistente);
        edCODEMPAfterSearch(ed, campos);
    };
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnEnter, this, [this](TExitKind) { edCODEMPEnter(); });
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODEMPExit(); });
    connect(spFiliais, &QToolButton::clicked, this, [this] { spFiliaisClick(); });
    connect(spCC, &QToolButton::clicked, this, [this] { spCCClick(); });
    connect(spConfigPadraoRel, &QToolButton::clicked, this, [this] { spConfigPadraoRelClick(); });
}

TfrRelatorio_Empresa_Padrao::~TfrRelatorio_Empresa_Padrao() = default;

void TfrRelatorio_Empresa_Padrao::FormCreate()
{
    TfrRelatorio_Padrao_QZM::FormCreate();
    // The box is connected here and nowhere else, so a derived screen must call SetCheckBoxCC
    // before this runs; ticks in a box set later would not reach atualizaCC.
    if (m_checkCC)
        connect(m_checkCC, &QAbstractButton::toggled, this, [this] { atualizaCC(); });
    if (FCheckBoxFiliais)
        FCheckBoxFiliais->setEnabled(false);
    atualizaCC();
}

void TfrRelatorio_Empresa_Padrao::FormShow()
{
    // The company is the host's choice, never a value kept per user.
    if (ScreenUserConfig)
        ScreenUserConfig->AddNaoSalvar(edCODEMP);
    TfrRelatorio_Padrao_QZM::FormShow();
    // The host's company fills a blank edit; a code already there is kept. Validar() follows
    // because setting the number by itself does not ask for the check.
    if (edCODEMP->IsBlank() && hostGlobals().WP_EMPRESA > 0) {
        edCODEMP->SetValorInteger(hostGlobals().WP_EMPRESA);
        edCODEMP->Validar();
    }
}

int TfrRelatorio_Empresa_Padrao::GetEmpresa()
{
    // Returns 0 for a blank or invalid code, which the other getters take as "no company" and
    // answer with an empty text.
    if (edCODEMP->IsBlank() || !edCODEMP->Vale())
        return 0;
    return edCODEMP->ValorInteger();
}

QString TfrRelatorio_Empresa_Padrao::GetSelecaoFiliais()
{
    const int empresa = GetEmpresa();
    if (empresa <= 0)
        return QString();
    // The list may still hold the branches of another company, whose ticks would otherwise be
    // returned for this one.
    if (SelecionaFiliais->EmpresaCarregada() != empresa)
        SelecionaFiliais->getLista(false);
    const QString marcadas = SelecionaFiliais->getCheckedItens();
    // With nothing ticked the company stands for itself: company 7 gives "7".
    return marcadas.isEmpty() ? QString::number(empresa) : marcadas;
}

QString TfrRelatorio_Empresa_Padrao::GetCNPJ()
{
    return GetEmpresa() > 0 ? edCODEMP->Campo(QStringLiteral("BDCNPJEMP")).toString() : QString();
}

QString TfrRelatorio_Empresa_Padrao::getNomeEmpresa()
{
    return GetEmpresa() > 0 ? edCODEMP->Campo(QStringLiteral("BDNOMEMP")).toString().trimmed() : QString();
}

bool TfrRelatorio_Empresa_Padrao::getPossuiConfigPadrao()
{
    // Reads the number straight from the edit, without asking Vale() as GetEmpresa does:
    // edCODEMPAfterSearch calls this while the look-up is still running.
    const int empresa = edCODEMP->ValorInteger();
    if (empresa <= 0 || !ScreenUserConfig)
        return false;
    const int tipo = ScreenUserConfig->getScreenConfig();
    // The question needs the company switched in the shared object; company and type are put back
    // below so that later loads and saves still go to the user's own configuration.
    const int anterior = ScreenUserConfig->getEmpresa();
    ScreenUserConfig->setEmpresa(empresa);
    const bool existe = ScreenUserConfig->ExisteConfigPadrao();
    ScreenUserConfig->setEmpresa(anterior);
    ScreenUserConfig->setScreenConfig(tipo);
    return existe;
}

void TfrRelatorio_Empresa_Padrao::replicarBotoes(const QString &empresas)
{
    if (!ScreenUserConfig)
        return;
    const int tipo = ScreenUserConfig->getScreenConfig();
    const int anterior = ScreenUserConfig->getEmpresa();
    const bool naoSalvar = ScreenUserConfig->GetNotSave();
    // Saving may be blocked at this point, as it is while a default is applied
    // (aplicaConfigPadrao). The block is lifted for the copies and put back at the end.
    ScreenUserConfig->SetNotSave(false);
    for (const QString &parte : empresas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Takes a comma-separated list and skips what is not a positive number: "3, 5,x,,0" saves
        // for 3 and 5.
        const int empresa = parte.trimmed().toInt(&ok);
        if (!ok || empresa <= 0)
            continue;
        // Type and company must be set before Save(), since they choose which configuration
        // receives the screen's present values.
        ScreenUserConfig->setScreenConfig(tscConfigPadrao);
        ScreenUserConfig->setEmpresa(empresa);
        ScreenUserConfig->Save();
    }
    ScreenUserConfig->setScreenConfig(tipo);
    ScreenUserConfig->setEmpresa(anterior);
    ScreenUserConfig->SetNotSave(naoSalvar);
}

void TfrRelatorio_Empresa_Padrao::SetCheckBoxCC(QAbstractButton *box, QAbstractButton *segundo)
{
    m_checkCC = box;
    m_checkCC2 = segundo;
    // Passing a null box takes the button away again. The second box is optional and depends on
    // the first.
    spCC->setVisible(box != nullptr);
}

void TfrRelatorio_Empresa_Padrao::atualizaCC()
{
    if (m_checkCC) {
        m_checkCC->setEnabled(m_possuiCC);
        // Unticking fires toggled, which enters this method again through the connection made in
        // FormCreate. It ends there, because unticking a box already unticked emits nothing.
        if (!m_possuiCC)
            m_checkCC->setChecked(false);
    }
    const bool marcado = m_checkCC && m_checkCC->isChecked();
    // The second box follows the first: it can be ticked while the first is, and loses its tick
    // with it.
    if (m_checkCC2) {
        m_checkCC2->setEnabled(marcado);
        if (!marcado)
            m_checkCC2->setChecked(false);
    }
    spCC->setEnabled(m_possuiCC && marcado);
}

void TfrRelatorio_Empresa_Padrao::edCODEMPEnter() {}

void TfrRelatorio_Empresa_Padrao::edCODEMPExit()
{
    // A company that was cleared or not found leaves nothing of the last one.
    if (edCODEMP->IsBlank() || !edCODEMP->Vale()) {
        // Handles just the missing company; for a valid one edCODEMPAfterSearch has the say. The
        // branch list is not cleared here, but GetSelecaoFiliais returns an empty text without a
        // company.
        if (FCheckBoxFiliais) {
            FCheckBoxFiliais->setChecked(false);
            FCheckBoxFiliais->setEnabled(false);
        }
        m_possuiCC = false;
        atualizaCC();
        spConfigPadraoRel->setEnabled(false);
    }
}

void TfrRelatorio_Empresa_Padrao::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    Q_UNUSED(sender);
    // Runs inside the edit's look-up: what the company is comes from the row found.
    const int empresa = campos ? int(campos->FN("BDCODEMP").AsInteger()) : 0;
    // Loaded before the count below, which must be that of the new company.
    SelecionaFiliais->getLista(false);
    SelecionaFiliais->setSPFiliais();
    // More than one entry is needed: with a single one there is nothing to choose.
    const bool possuiFiliais = empresa > 0 && SelecionaFiliais->getFiliais()->Count() > 1;
    if (FCheckBoxFiliais) {
        FCheckBoxFiliais->setEnabled(possuiFiliais);
        if (!possuiFiliais)
            FCheckBoxFiliais->setChecked(false);
    }
    // Must be set before atualizaCC, which reads it to enable or clear the boxes and the button.
    m_possuiCC = empresa > 0 && SelecionaCentroCustos->getPossuiCC();
    if (m_possuiCC && m_checkCC)
        SelecionaCentroCustos->getLista();
    atualizaCC();
    const bool padrao = getPossuiConfigPadrao();
    spConfigPadraoRel->setEnabled(padrao);
    // The last company's default was in use and this one has none. setChecked does not emit
    // clicked, so the user's values have to be brought back by an explicit call.
    if (!padrao && spConfigPadraoRel->isChecked()) {
        spConfigPadraoRel->setChecked(false);
        aplicaConfigPadrao(false);
    }
}

void TfrRelatorio_Empresa_Padrao::spFiliaisClick()
{
    if (edCODEMP->IsBlank() || !edCODEMP->Vale()) {
        DlgWarOk(QStringLiteral("Informe a empresa."));
        edCODEMP->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Passes true for the user's own request, where the silent reloads elsewhere pass false.
    SelecionaFiliais->getLista(true);
}

void TfrRelatorio_Empresa_Padrao::spCCClick()
{
    if (GetEmpresa() <= 0) {
        DlgWarOk(QStringLiteral("Informe a empresa."));
        edCODEMP->setFocus(Qt::OtherFocusReason);
        return;
    }
    SelecionaCentroCustos->getLista(QString(), true);
}

void TfrRelatorio_Empresa_Padrao::spConfigPadraoRelClick() { aplicaConfigPadrao(spConfigPadraoRel->isChecked()); }

// Switching on saves the user's values, loads the company's default over them and blocks saving.
// Switching off undoes this in turn and loads the user's values back. The order matters: a Save()
// after the type has changed would write to the default instead.
void TfrRelatorio_Empresa_Padrao::aplicaConfigPadrao(bool ligada)
{
    if (!ScreenUserConfig)
        return;
    if (ligada) {
        // The user's values are kept first: the default only lends its values.
        ScreenUserConfig->Save();
        ScreenUserConfig->setScreenConfig(tscConfigPadrao);
        ScreenUserConfig->setEmpresa(edCODEMP->ValorInteger());
        ScreenUserConfig->LoadAll();
        ScreenUserConfig->controlComponentsScreen(false);
        // Back to the user's type, but with saving blocked: otherwise a later Save() would store
        // the default's values as the user's own.
        ScreenUserConfig->setScreenConfig(tscUser);
        ScreenUserConfig->SetNotSave(true);
    } else {
        ScreenUserConfig->controlComponentsScreen(true);
        // Lifts the block set when the default was applied, so the values loaded next can be saved
        // again.
        ScreenUserConfig->SetNotSave(false);
        ScreenUserConfig->setScreenConfig(tscUser);
        ScreenUserConfig->LoadAll();
    }
}

void TfrRelatorio_Empresa_Padrao::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    // The base answers first, then these names replace its value; a name matched by none keeps it.
    // Without a valid company the code is 0 and the texts are empty.
    TfrRelatorio_Padrao_QZM::frxUserDataSetGetValue(name, value);
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("CODIGOEMPRESA"))
        value = qlonglong(GetEmpresa());
    else if (n == QLatin1String("CNPJ"))
        value = GetCNPJ();
    else if (n == QLatin1String("APELIDOEMPRESA"))
        value = GetEmpresa() > 0 ? edCODEMP->Campo(QStringLiteral("BDAPEEMP")).toString() : QString();
    else if (n == QLatin1String("FILIAIS"))
        value = GetSelecaoFiliais();
}

} // namespace zorv
