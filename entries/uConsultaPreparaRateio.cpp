/*
 * Lists the prepared apportionment shares of one company. SetDAOFactory recognises two kinds of
 * owner and takes from each a company and an edit to receive the chosen account; the company then
 * becomes the query's only parameter. FormCreate adds the columns for the fields that query reads.
 */
#include "entries/uConsultaPreparaRateio.h"

#include "entries/uPreparaRateio.h"
#include "platform/accounting/TPreparaRateioMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

namespace zorv {

TfrConsultaPreparaRateio::TfrConsultaPreparaRateio(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaPreparaRateio"));
    setWindowTitle(QStringLiteral("Consulta de rateios"));
}

TfrConsultaPreparaRateio::~TfrConsultaPreparaRateio() = default;

TDAOFactory *TfrConsultaPreparaRateio::SetDAOFactory()
{
    QObject *dono = parent();
    QLineEdit *retorno = nullptr;
    if (auto *tela = qobject_cast<TfrPreparaRateio *>(dono)) {
        // The register's edits are read directly, so it must have created them before opening this
        // form.
        m_empresa = tela->edCODEMP->ValorInteger();
        retorno = tela->edCODTPLA;
    } else if (auto *edit = qobject_cast<TEdit_Codigo_Search_QZM *>(dono)) {
        if (TEdit_Codigo_Search_QZM *mestre = edit->EditMaster())
            m_empresa = mestre->ValorInteger();
        // Set even when the edit has no master: the list is then queried for company 0, but a
        // chosen row would still have a destination.
        retorno = edit;
    }
    FPreparaRateioDAO = TPreparaRateioMGR::CreateMgr(this, false);
    FPreparaRateioDAO->SetSearch(QStringLiteral("TfrPreparaRateio"));
    // The company is bound as a parameter, and the query runs whatever its value, including the
    // initial 0 for an unrecognised owner.
    SetFilterSearch(QStringLiteral("select bdCODEMP, bdCODPLAPADRAO, bdCODTPLA, bdCODTPCC, bdPERC, bdCODCENTRO from "
                                   "ZORV_EMPRESAS_TRAT where bdCODEMP = ?"),
                    {m_empresa});
    // The receiving edit is named explicitly because in the register's case the parent is the
    // whole screen, not an edit. With neither kind of owner, no edit or return column is set here.
    if (retorno) {
        SetEditConsulta(retorno);
        SetCampoRetorno(QStringLiteral("BDCODTPLA"));
    }
    return FPreparaRateioDAO;
}

void TfrConsultaPreparaRateio::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Cód. empresa"), 80);
    // The query admits a single company, so this column would repeat one number on every row; it
    // is hidden but still in the grid.
    grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(QStringLiteral("BDCODEMP")), false);
    grGrid->AddColuna(QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("Plano padrão"), 90);
    grGrid->AddColuna(QStringLiteral("BDCODTPLA"), QStringLiteral("Cód. conta"), 90);
    grGrid->AddColuna(QStringLiteral("BDCODTPCC"), QStringLiteral("Código centro"), 100);
    grGrid->AddColuna(QStringLiteral("BDPERC"), QStringLiteral("Percentual (%)"), 100);
    grGrid->AddColuna(QStringLiteral("BDCODCENTRO"), QStringLiteral("Cod. centro"), 90);
}

void uConsultaPreparaRateio_Initialization()
{
    RegisterClass<TfrConsultaPreparaRateio>(QStringLiteral("TfrConsultaPreparaRateio"));
}

void uConsultaPreparaRateio_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaPreparaRateio")); }

} // namespace zorv
