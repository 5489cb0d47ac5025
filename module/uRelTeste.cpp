/*
 * Prints one company's TEMPRESAS row through the base report form, with two check boxes that
 * switch the header and the footer. The constructor builds the options, FormCreate adds the SQL
 * manager, and a preview click copies the options, runs the query and hands its data set on before
 * calling the base. A click therefore relies on FormCreate having run.
 */
#include "module/uRelTeste.h"

#include "module/RelatoriosZorvanta.h"
#include "platform/db/TSQLMGR.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace zorv {

TfrRelTeste::TfrRelTeste(QWidget *parent) : TfrRelatorio_Empresa_Padrao(parent)
{
    setObjectName(QStringLiteral("frRelTeste"));
    setWindowTitle(QStringLiteral("Relatório testes"));
    resize(560, 240);
    auto *opcoes = new QGroupBox(QStringLiteral(" Opções "), pnRelatorio_Padrao);
    opcoes->setObjectName(QStringLiteral("gbOpcoes"));
    auto *l = new QVBoxLayout(opcoes);
    ckPrintHeader = new QCheckBox(QStringLiteral("Imprimir cabeçalho"), opcoes);
    ckPrintHeader->setObjectName(QStringLiteral("ckPrintHeader"));
    ckPrintHeader->setChecked(true);
    ckPrintFooter = new QCheckBox(QStringLiteral("Imprimir rodapé"), opcoes);
    ckPrintFooter->setObjectName(QStringLiteral("ckPrintFooter"));
    ckPrintFooter->setChecked(true);
    l->addWidget(ckPrintHeader);
    l->addWidget(ckPrintFooter);
    LayoutRelatorio()->addWidget(opcoes);
    LayoutRelatorio()->addStretch(1);
}

TfrRelTeste::~TfrRelTeste() = default;

void TfrRelTeste::FormCreate()
{
    TfrRelatorio_Empresa_Padrao::FormCreate();
    FSQLMGR = TSQLMGR::CreateMgr(this);
    FSQLMGR->setObjectName(QStringLiteral("FSQLMGR"));
    setReportDll(FDllReportZrv);
}

void TfrRelTeste::spPreviaImpressaoClick(QObject *sender)
{
    FReport->FCabecalho.FImprimir = ckPrintHeader->isChecked();
    FReport->FRodape.FImprimir = ckPrintFooter->isChecked();
    // EDialogInTask passes through unchanged, so its handler has to stay ahead of the general one.
    // Any other standard exception ends the click with a message, and the base preview is not
    // reached with the result of a failed query.
    try {
        FSQLMGR->CommandText(QStringLiteral("select * from TEMPRESAS where BDCODEMP = ?"), eaNone, false,
                             {qlonglong(edCODEMP->ValorInteger())});
    } catch (const EDialogInTask &) {
        throw;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível ler a empresa.\n") + QString::fromUtf8(e.what()));
        return;
    }
    // This is the address of the manager's own data set, not a copy, so FSQLMGR must live as long
    // as the report uses it.
    frxDBDados = &FSQLMGR->DataSet();
    TfrRelatorio_Empresa_Padrao::spPreviaImpressaoClick(sender);
}

void uRelTeste_Initialization()
{
    RegisterClass<TfrRelTeste>(QStringLiteral("TfrRelTeste"));
    // The template key is the form's object name, without the T of the class name; the
    // finalization has to repeat both strings.
    RegistraModeloZorvanta(QStringLiteral("frRelTeste"), &ModeloRelTeste);
}

void uRelTeste_Finalization()
{
    RemoveModeloZorvanta(QStringLiteral("frRelTeste"));
    UnRegisterClass(QStringLiteral("TfrRelTeste"));
}

} // namespace zorv
