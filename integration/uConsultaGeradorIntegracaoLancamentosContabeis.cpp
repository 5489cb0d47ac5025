/*
 * Lists the rows of ZORV_TCONFIG_IMP_LANC and returns the BDCODIMPLANC of the one chosen. It is
 * built like the bank-statement search: SetDAOFactory gives the manager and the query, FormCreate
 * the return field and columns, and grGridMostraDado the final cell text. Only the table, the key
 * field and the manager differ.
 */
#include "integration/uConsultaGeradorIntegracaoLancamentosContabeis.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_LANCMGR.h"
#include "integration/ConsultaGeradoresTexto.h"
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
    // The fields are named one by one, so a field left out here is absent from the query's result.
    SetFilterSearch(QStringLiteral("select BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR "
                                   "from ZORV_TCONFIG_IMP_LANC order by BDCODIMPLANC"));
    return mgr;
}

void TfrConsultaGeradorIntegracaoLancamentosContabeis::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    SetCampoRetorno(QStringLiteral("BDCODIMPLANC"));
    // The helper builds the columns around this key field, which must be among the fields selected
    // above and match the return field.
    montaGradeGeradorTexto(grGrid, QStringLiteral("BDCODIMPLANC"));
}

void TfrConsultaGeradorIntegracaoLancamentosContabeis::grGridMostraDado(const TCampoGrid &campo, bool focado,
                                                                        const QRect &rect, TCanvasGrid &canvas,
                                                                        const TColunaGrid &coluna, QString &texto)
{
    // The base call comes first; a later base call could overwrite the text that the helper puts
    // in texto.
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    textoGradeGeradorTexto(coluna.FieldName, texto);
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
