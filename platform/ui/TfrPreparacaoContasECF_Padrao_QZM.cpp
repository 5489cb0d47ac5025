/*
 * Asks for a chart of accounts and a base year and lets the process start only when both are
 * usable. The check stops at the first problem, warns and puts the focus on that field, and passes
 * to the inherited check last. When the process starts, both edits are put into FListaObj for the
 * step that follows.
 */
#include "platform/ui/TfrPreparacaoContasECF_Padrao_QZM.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/LookupKinds.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace zorv {

TfrPreparacaoContasECF_Padrao_QZM::TfrPreparacaoContasECF_Padrao_QZM(QWidget *parent) : TfrProcesso_Padrao_QZM(parent)
{
    auto *grade = new QGridLayout(pnCadastro_Padrao);
    grade->setContentsMargins(12, 8, 12, 8);
    MontaEditPlanoContas(pnCadastro_Padrao, grade, 0, QStringLiteral("pnDESCPLAPADRAO"), lbCODPLAPADRAO, edCODPLAPADRAO,
                         pnDESCPLAPADRAO);
    lbAno = new QLabel(QStringLiteral("Ano base:"), pnCadastro_Padrao);
    lbAno->setObjectName(QStringLiteral("lbAno"));
    edAno = new TEdit_Date_Padrao_QZM(tdAno, pnCadastro_Padrao);
    edAno->setObjectName(QStringLiteral("edAno"));
    lbAno->setBuddy(edAno);
    grade->addWidget(lbAno, 1, 0);
    grade->addWidget(edAno, 1, 1);
    grade->setColumnStretch(2, 1);
    // The empty row 2 takes the spare height, which keeps the two fields together at the top.
    grade->setRowStretch(2, 1);
}

TfrPreparacaoContasECF_Padrao_QZM::~TfrPreparacaoContasECF_Padrao_QZM() = default;

// Creates the three widgets as children of pai and hands them back through the reference
// parameters, overwriting whatever the pointers held. Only the panel's object name varies; the
// label and the edit get fixed names.
void TfrPreparacaoContasECF_Padrao_QZM::MontaEditPlanoContas(QWidget *pai, QGridLayout *grade, int linha,
                                                             const QString &nomePainel, QLabel *&prLabel,
                                                             TEdit_Codigo_Search_ZorvantA *&prEdit, QLabel *&prPainel)
{
    prLabel = new QLabel(QStringLiteral("Plano de contas:"), pai);
    prLabel->setObjectName(QStringLiteral("lbCODPLAPADRAO"));
    prEdit = new TEdit_Codigo_Search_ZorvantA(pai);
    prEdit->setObjectName(QStringLiteral("edCODPLAPADRAO"));
    prEdit->SetTipoCodigo(tcPlanoContas);
    prEdit->SetDigitos(6);
    prPainel = new QLabel(pai);
    prPainel->setObjectName(nomePainel);
    prEdit->SetPainelDescricao(prPainel);
    prLabel->setBuddy(prEdit);
    grade->addWidget(prLabel, linha, 0);
    grade->addWidget(prEdit, linha, 1);
    grade->addWidget(prPainel, linha, 2);
}

int TfrPreparacaoContasECF_Padrao_QZM::CodPlano() const { return edCODPLAPADRAO->ValorInteger(); }

int TfrPreparacaoContasECF_Padrao_QZM::Ano() const { return edAno->GetData_Ano(); }

bool TfrPreparacaoContasECF_Padrao_QZM::PodeIniciarProcesso()
{
    if (edCODPLAPADRAO->IsBlank()) {
        DlgWarOk(QStringLiteral("Informe o plano de contas."));
        edCODPLAPADRAO->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A filled code can still be refused. The edit's own message is preferred; without one, code
    // 12 gives "Plano de contas ~12~ não cadastrado."
    if (!edCODPLAPADRAO->Vale()) {
        const QString msg = edCODPLAPADRAO->GetMensagemInconsistencia();
        DlgWarOk(msg.isEmpty() ? QStringLiteral("Plano de contas ~%1~ não cadastrado.").arg(edCODPLAPADRAO->Codigo()) : msg);
        edCODPLAPADRAO->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A year of zero or less counts as not informed.
    if (Ano() <= 0) {
        DlgWarOk(QStringLiteral("Informe o ano base."));
        edAno->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return TfrProcesso_Padrao_QZM::PodeIniciarProcesso();
}

void TfrPreparacaoContasECF_Padrao_QZM::InicioProcesso()
{
    TfrProcesso_Padrao_QZM::InicioProcesso();
    // Starts from a new list, so running the process again does not pile up entries. The order is
    // fixed: chart first, year second.
    FListaObj = TListaObj();
    FListaObj.AddRef(edCODPLAPADRAO).AddRef(edAno);
}

} // namespace zorv
