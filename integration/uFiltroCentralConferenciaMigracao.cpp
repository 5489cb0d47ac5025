/*
 * Collects companies and a period, then opens the conference centre with them. Both ways in, the
 * base's process run through Processo and leaving the final date by keyboard, end in AbreCentral.
 * That method passes the controls themselves instead of copies of their values, so this screen has
 * to stay alive while the centre reads them.
 */
#include "integration/uFiltroCentralConferenciaMigracao.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace zorv {

namespace {
const char *const kClasseFiltroCentralMig = "TfrFiltroCentralConferenciaMigracao";
const char *const kClasseCentralMigFiltro = "TfrMigracaoCentralConferiencia";
} // namespace

TfrFiltroCentralConferenciaMigracao::TfrFiltroCentralConferenciaMigracao(QWidget *parent)
    : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frFiltroCentralConferenciaMigracao"));
    setWindowTitle(QStringLiteral("Central de conferência migrações"));
    resize(560, 220);
    spConsulta->setVisible(false);

    edCODEMP->SetMultiSelecao(true);
    edCODEMP->setToolTip(QStringLiteral("|F11 - Selecionar, Ctrl + F11 - Tira seleção"));

    auto *grade = new QGridLayout(pnCadastro_Padrao);
    grade->setContentsMargins(12, 8, 12, 8);
    edDataIni = new TEdit_Date_Padrao_QZM(tdData, pnCadastro_Padrao);
    edDataIni->setObjectName(QStringLiteral("edDataIni"));
    edDataIni->setFixedWidth(90);
    lbDataIni = new QLabel(QStringLiteral("Data inicial:"), pnCadastro_Padrao);
    lbDataIni->setObjectName(QStringLiteral("lbDataIni"));
    lbDataIni->setBuddy(edDataIni);
    edDataFim = new TEdit_Date_Padrao_QZM(tdData, pnCadastro_Padrao);
    edDataFim->setObjectName(QStringLiteral("edDataFim"));
    edDataFim->setFixedWidth(90);
    // Links the final date to the initial one, so edDataIni has to be created first.
    edDataFim->setEditInicial(edDataIni);
    lbDataFim = new QLabel(QStringLiteral("Data final:"), pnCadastro_Padrao);
    lbDataFim->setObjectName(QStringLiteral("lbDataFim"));
    lbDataFim->setBuddy(edDataFim);
    grade->addWidget(lbDataIni, 0, 0);
    grade->addWidget(edDataIni, 0, 1);
    grade->addWidget(lbDataFim, 1, 0);
    grade->addWidget(edDataFim, 1, 1);
    // Column 2 and row 2 hold no control and take up the spare space, which keeps the fields at
    // the top left.
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(2, 1);

    QWidget::setTabOrder(edCODEMP, edDataIni);
    QWidget::setTabOrder(edDataIni, edDataFim);

    // Going on from the final date opens the centre as confirming does.
    connect(edDataFim->Exit(), &ControlExit::exited, this, [this](TExitKind kind) {
        // Leaving the field in another way, such as a mouse click elsewhere, gives a different
        // kind and opens nothing.
        if (kind == TExitKind::Tab || kind == TExitKind::Enter)
            AbreCentral();
    });
}

TfrFiltroCentralConferenciaMigracao::~TfrFiltroCentralConferenciaMigracao() = default;

void TfrFiltroCentralConferenciaMigracao::FormShow()
{
    TfrProcesso_Empresa_Padrao_QZM::FormShow();
    // Hidden after the base's FormShow, so that whatever visibility the base sets there does not
    // win. The separator may be null and is tested first.
    spConfigBaixaTarefa->setVisible(false);
    if (spSeparadorConfigBaixaTarefa)
        spSeparadorConfigBaixaTarefa->setVisible(false);
}

QWidget *TfrFiltroCentralConferenciaMigracao::AbreCentral()
{
    TListaObj lista;
    // The order is a contract with the centre: companies, initial date, final date.
    lista.AddRef(edCODEMP).AddRef(edDataIni).AddRef(edDataFim);
    return TPackagesUtil::CarregaFormParamsObj(QString::fromLatin1(kClasseCentralMigFiltro), this, lista);
}

bool TfrFiltroCentralConferenciaMigracao::PodeIniciarProcesso()
{
    // Calls the grandparent on purpose, stepping over the check of TfrProcesso_Empresa_Padrao_QZM.
    // Calling the direct base would bring its company check back.
    return TfrProcesso_Padrao_QZM::PodeIniciarProcesso();
}

void TfrFiltroCentralConferenciaMigracao::Processo()
{
    AbreCentral();
}

void uFiltroCentralConferenciaMigracao_Initialization()
{
    RegisterClass<TfrFiltroCentralConferenciaMigracao>(QString::fromLatin1(kClasseFiltroCentralMig));
}

void uFiltroCentralConferenciaMigracao_Finalization()
{
    UnRegisterClass(QString::fromLatin1(kClasseFiltroCentralMig));
}

} // namespace zorv
