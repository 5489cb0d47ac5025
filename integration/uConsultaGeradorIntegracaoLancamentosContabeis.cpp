#include "integration/uConsultaGeradorIntegracaoLancamentosContabeis.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_LANCMGR.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConsultaGeradorIntegracaoLancamentosContabeis::TfrConsultaGeradorIntegracaoLancamentosContabeis(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaGeradorIntegracaoLancamentosContabeis"));
    setWindowTitle(QStringLiteral("Consulta gerador de integração de lançamentos contábeis"));
}

TfrConsultaGeradorIntegracaoLancamentosContabeis::~TfrConsultaGeradorIntegracaoLancamentosContabeis() = default;

TDAOFactory *TfrConsultaGeradorIntegracaoLancamentosContabeis::SetDAOFactory()
{
    auto *mgr = TZORV_TCONFIG_IMP_LANCMGR::CreateMgr(this, false);
    SetFilterSearch(QStringLiteral("select BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR "
                                   "from ZORV_TCONFIG_IMP_LANC order by BDCODIMPLANC"));
    return mgr;
}

void TfrConsultaGeradorIntegracaoLancamentosContabeis::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    SetCampoRetorno(QStringLiteral("BDCODIMPLANC"));
    grGrid->AddColuna(QStringLiteral("BDCODIMPLANC"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDMODELO"), QStringLiteral("Modelo"), 320);
    grGrid->AddColuna(QStringLiteral("BDCOMDELIMITADOR"), QStringLiteral("Com delimitador"), 110);
    grGrid->AddColuna(QStringLiteral("BDDELIMITADOR"), QStringLiteral("Delimitador"), 90);
}

void TfrConsultaGeradorIntegracaoLancamentosContabeis::grGridMostraDado(const TCampoGrid &campo, bool focado,
                                                                        const QRect &rect, TCanvasGrid &canvas,
                                                                        const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    if (coluna.FieldName.compare(QLatin1String("BDCOMDELIMITADOR"), Qt::CaseInsensitive) == 0)
        texto = texto.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Sim")
                                                                                          : QStringLiteral("Não");
}

void uConsultaGeradorIntegracaoLancamentosContabeis_Initialization()
{
    RegisterClass<TfrConsultaGeradorIntegracaoLancamentosContabeis>(
        QStringLiteral("TfrConsultaGeradorIntegracaoLancamentosContabeis"));
}

void uConsultaGeradorIntegracaoLancamentosContabeis_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaGeradorIntegracaoLancamentosContabeis"));
}

} // namespace zorv
