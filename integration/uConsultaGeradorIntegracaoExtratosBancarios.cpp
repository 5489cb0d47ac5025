/*
 * Lists the rows of ZORV_TCONFIG_IMP_EXT and returns the BDCODEXTBANC of the one chosen.
 * SetDAOFactory supplies the manager and the query, FormCreate sets the return field and builds
 * the columns, and grGridMostraDado adjusts the cell texts, the last two through helpers shared
 * with the entries-layout search. Registration by name lets the screen be created from its class
 * string.
 */
#include "integration/uConsultaGeradorIntegracaoExtratosBancarios.h"

#include "platform/importacao/TZORV_TCONFIG_IMP_EXTMGR.h"
#include "integration/ConsultaGeradoresTexto.h"
#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrConsultaGeradorIntegracaoExtratosBancarios::TfrConsultaGeradorIntegracaoExtratosBancarios(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaGeradorIntegracaoExtratosBancarios"));
    setWindowTitle(QStringLiteral("Consulta gerador de integração de extratos bancários"));
}

TfrConsultaGeradorIntegracaoExtratosBancarios::~TfrConsultaGeradorIntegracaoExtratosBancarios() = default;

TDAOFactory *TfrConsultaGeradorIntegracaoExtratosBancarios::SetDAOFactory()
{
    auto *mgr = TZORV_TCONFIG_IMP_EXTMGR::CreateMgr(this, false);
    SetFilterSearch(QStringLiteral("select BDCODEXTBANC, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR "
                                   "from ZORV_TCONFIG_IMP_EXT order by BDCODEXTBANC"));
    return mgr;
}

void TfrConsultaGeradorIntegracaoExtratosBancarios::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    // The return field, the query's sort field and the key column given to the grid helper are the
    // same name; change them together.
    SetCampoRetorno(QStringLiteral("BDCODEXTBANC"));
    montaGradeGeradorTexto(grGrid, QStringLiteral("BDCODEXTBANC"));
}

void TfrConsultaGeradorIntegracaoExtratosBancarios::grGridMostraDado(const TCampoGrid &campo, bool focado,
                                                                        const QRect &rect, TCanvasGrid &canvas,
                                                                        const TColunaGrid &coluna, QString &texto)
{
    // The base goes first, so that the helper works on the text it left in texto and has the last
    // word.
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    textoGradeGeradorTexto(coluna.FieldName, texto);
}

void uConsultaGeradorIntegracaoExtratosBancarios_Initialization()
{
    RegisterClass<TfrConsultaGeradorIntegracaoExtratosBancarios>(
        QStringLiteral("TfrConsultaGeradorIntegracaoExtratosBancarios"));
}

void uConsultaGeradorIntegracaoExtratosBancarios_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaGeradorIntegracaoExtratosBancarios"));
}

} // namespace zorv
