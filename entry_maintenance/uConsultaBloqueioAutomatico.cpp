/*
 * Lists the automatic lock configurations in the main grid and, in a second grid below, the
 * companies of the configuration on the current row. SetDAOFactory opens the configurations;
 * FormCreate then adds the columns, opens the company dataset and connects row changes to
 * AtualizaEmpresas, which queries the companies again for the new row. SetDAOFactory has to run
 * before that connection is made, because the signal comes from the dataset it creates.
 */
#include "entry_maintenance/uConsultaBloqueioAutomatico.h"

#include "entry_maintenance/uConfigBloqueioAutomaticoMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Periods.h"
#include "platform/ui/TFieldsContainer.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

TfrConsultaBloqueioAutomatico::TfrConsultaBloqueioAutomatico(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaBloqueioAutomatico"));
    setWindowTitle(QStringLiteral("Consulta de bloqueio automático"));
    auto *titulo = new QLabel(QStringLiteral("Empresas"), pnCliente);
    titulo->setObjectName(QStringLiteral("lbEmpresas"));
    layoutCliente->addWidget(titulo);
    grEmpresas = new TDBGrid_Padrao_QZM(pnCliente);
    grEmpresas->setObjectName(QStringLiteral("grEmpresas"));
    grEmpresas->setMaximumHeight(180);
    layoutCliente->addWidget(grEmpresas);
}

TfrConsultaBloqueioAutomatico::~TfrConsultaBloqueioAutomatico() = default;

TDAOFactory *TfrConsultaBloqueioAutomatico::SetDAOFactory()
{
    FConfiguracaoDAO = TZORV_CONFIG_BLOQUEIO_AUTOMGR::CreateMgr(this, false);
    FConfiguracaoDAO->SetSearch(QStringLiteral("TfrConfigBloqueioAutomatico"));
    FConfiguracaoDAO->SelectConsulta();
    return FConfiguracaoDAO;
}

void TfrConsultaBloqueioAutomatico::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCHAVE"), QStringLiteral("Chave"), 70);
    grGrid->AddColuna(QStringLiteral("BDDIA"), QStringLiteral("Dia"), 50);
    grGrid->AddColuna(QStringLiteral("BDREFERENCIA"), QStringLiteral("Referência"), 90);
    FEmpresasDAO = TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR::CreateMgr(this, false);
    // Key -1 stands for "no configuration", so the company grid gets an open dataset before any
    // row is known.
    FEmpresasDAO->SelectCodigo(-1);
    grEmpresas->SetDAOFactory(FEmpresasDAO);
    grEmpresas->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Código"), 70);
    grEmpresas->AddColuna(QStringLiteral("BDNOMEMP"), QStringLiteral("Empresa"), 320);
    connect(&FConfiguracaoDAO->DataSet(), &ClientDataSet::currentRowChanged, this, [this](int) { AtualizaEmpresas(); });
    // The signal only reports later moves, so the row already current is loaded here.
    AtualizaEmpresas();
}

void TfrConsultaBloqueioAutomatico::AtualizaEmpresas()
{
    if (!FEmpresasDAO)
        return;
    // With no current row the key falls back to -1, which keeps the companies of an earlier row
    // from staying on screen.
    const bool temLinha = FConfiguracaoDAO && FConfiguracaoDAO->Active() && !FConfiguracaoDAO->IsEmpty()
                          && !FConfiguracaoDAO->EOF();
    FEmpresasDAO->SelectCodigo(temLinha ? FConfiguracaoDAO->FN("BDCHAVE").AsInteger() : -1);
}

void TfrConsultaBloqueioAutomatico::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                     TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    // Only the displayed text changes; the field keeps its yyyymm number, and a null reference
    // keeps the text set by the base class.
    if (campo.FieldName().compare(QLatin1String("BDREFERENCIA"), Qt::CaseInsensitive) == 0 && !campo.IsNull())
        texto = refComBarras(campo.Value().toInt());
}

void uConsultaBloqueioAutomatico_Initialization()
{
    RegisterClass<TfrConsultaBloqueioAutomatico>(QStringLiteral("TfrConsultaBloqueioAutomatico"));
}

void uConsultaBloqueioAutomatico_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaBloqueioAutomatico")); }

} // namespace zorv
