/*
 * Lists the rows of ZORV_EMPRESAS_TENCEXE_PREP_PPLT in a search grid and returns the chosen code
 * to the edit that opened it. SetDAOFactory builds the query from the opener's master edit,
 * grGridMostraDado turns the stored kind number into text as cells are drawn, and RetornaCodigo
 * passes the row's kind to the preparation screen before the base class returns the code.
 */
#include "period_end/uConsultaPrepEncExePartPoliticos.h"

#include "period_end/PreparacaoEncerramentoRegras.h"
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREP_PPLTDBMGR.h"
#include "period_end/uPreEncExePartidoPolitico.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

namespace zorv {

TfrConsultaPrepEncExePartPoliticos::TfrConsultaPrepEncExePartPoliticos(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaPrepEncExePartPoliticos"));
    setWindowTitle(QStringLiteral("Consulta de preparações de encerramento para partidos políticos"));
}

TfrConsultaPrepEncExePartPoliticos::~TfrConsultaPrepEncExePartPoliticos() = default;

TDAOFactory *TfrConsultaPrepEncExePartPoliticos::SetDAOFactory()
{
    auto *mgr = TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::CreateMgr(this, false);
    QString sql = QStringLiteral(" select * from ZORV_EMPRESAS_TENCEXE_PREP_PPLT");
    QVariantList params;
    // The opener is recognised as the direct parent. With another parent, or a master of another
    // code type, the list stays unfiltered.
    if (auto *edit = qobject_cast<TEdit_Codigo_Search_QZM *>(parent())) {
        TEdit_Codigo_Search_QZM *mestre = edit->EditMaster();
        if (mestre && mestre->TipoCodigo() == tcConfOnline) {
            sql += QStringLiteral(" where BDCODPLANOONLINE = ?");
            // A blank master binds plan 0 instead of dropping the condition, so the list does not
            // widen to all plans.
            params << (mestre->IsBlank() ? 0 : mestre->ValorInteger());
        }
    }
    sql += QStringLiteral(" order by BDCODPLANOONLINE, BDTIPO, BDCHAVEZER");
    SetFilterSearch(sql, params);
    return mgr;
}

void TfrConsultaPrepEncExePartPoliticos::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCHAVEZER"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDCODPLANOONLINE"), QStringLiteral("Plano de contabilização"), 140);
    grGrid->AddColuna(QStringLiteral("BDTIPO"), QStringLiteral("Encerramento"), 140).Alignment =
        Qt::AlignLeft | Qt::AlignVCenter;
    grGrid->AddColuna(QStringLiteral("BDCODTPLA"), QStringLiteral("Conta contrapartida"), 120);
    grGrid->AddColuna(QStringLiteral("BDCODTPHI"), QStringLiteral("Histórico"), 90);
    grGrid->AddColuna(QStringLiteral("BDCOMPL"), QStringLiteral("Complemento"), 240);
}

void TfrConsultaPrepEncExePartPoliticos::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                          TCanvasGrid &canvas, const TColunaGrid &coluna,
                                                          QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    // An empty cell is left alone, because toInt() would read it as kind 0.
    if (coluna.FieldName.compare(QLatin1String("BDTIPO"), Qt::CaseInsensitive) == 0 && !texto.isEmpty())
        texto = TextoTipoPreparacaoPartido(texto.toInt());
}

void TfrConsultaPrepEncExePartPoliticos::RetornaCodigo(const QString &codigo)
{
    // The kind first: the code is looked up under it.
    TDAOFactory *mgr = GetDAOFactory();
    if (mgr && mgr->Active() && !mgr->IsEmpty() && !mgr->EOF()) {
        // Climbs to the nearest enclosing preparation screen; if there is none, the loop ends at
        // null and just the code is returned.
        for (QObject *o = parent(); o; o = o->parent())
            if (auto *tela = qobject_cast<TfrPreEncExePartidoPolitico *>(o)) {
                // BDTIPO is used directly as the combo index, so the items of cbTipo must keep
                // that numbering.
                tela->cbTipo->setCurrentIndex(int(mgr->FN("BDTIPO").AsInteger()));
                break;
            }
    }
    TfrConsulta_Padrao_QZM::RetornaCodigo(codigo);
}

void uConsultaPrepEncExePartPoliticos_Initialization()
{
    RegisterClass<TfrConsultaPrepEncExePartPoliticos>(QStringLiteral("TfrConsultaPrepEncExePartPoliticos"));
}

void uConsultaPrepEncExePartPoliticos_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaPrepEncExePartPoliticos"));
}

} // namespace zorv
