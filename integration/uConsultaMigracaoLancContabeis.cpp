/*
 * Lists the migration definitions of one online plan and returns the BDCODIGO of the chosen one.
 * SetDAOFactory finds the plan by climbing the owners to the definition screen, then uses it for
 * the manager's selection, the query and the window title. FormCreate adds the columns, and
 * grGridMostraDado replaces the system code with a text.
 */
#include "integration/uConsultaMigracaoLancContabeis.h"

#include "integration/TZORV_TMIGRACAO_LANCAMENTOSMGR.h"
#include "integration/uMigracaoLancamentosContabeis.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TControleNomeSistema.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

namespace zorv {

namespace {

QString uConsMigLanc_Caption()
{
    // The caption is returned with its marker still in it. Callers add what they need and pass the
    // whole to interpretMarkers once, just before setting the title.
    return QStringLiteral("Consulta migração contábil para o") + QStringLiteral(" ^")
           + TControleNomeSistema::getNomeSistema();
}

} // namespace

TfrConsultaMigracaoLancContabeis::TfrConsultaMigracaoLancContabeis(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaMigracaoLancContabeis"));
    setWindowTitle(interpretMarkers(uConsMigLanc_Caption()));
}

TfrConsultaMigracaoLancContabeis::~TfrConsultaMigracaoLancContabeis() = default;

TDAOFactory *TfrConsultaMigracaoLancContabeis::SetDAOFactory()
{
    // The definitions of the plan on the definition screen that opened this
    // one (its code edit, or the screen itself, is the owner).
    m_plano = 0;
    // The climb starts at the direct owner and stops at the nearest definition screen, so it works
    // whether the owner is the screen or an edit nested in it.
    for (QObject *p = parent(); p; p = p->parent())
        if (auto *tela = qobject_cast<TfrMigracaoLancamentosContabeis *>(p)) {
            m_plano = tela->edCODPLANOONLINE->ValorInteger();
            break;
        }
    auto *mgr = TZORV_TMIGRACAO_LANCAMENTOSMGR::CreateMgr(this, false);
    mgr->SetSearch(QStringLiteral("TfrMigracaoLancamentosContabeis"));
    // The manager and the query below must receive the same plan, or they would describe different
    // sets of definitions. The query takes it as a bound parameter.
    mgr->SelectConsulta(m_plano);
    SetFilterSearch(QStringLiteral("SELECT * FROM ZORV_TMIGRACAO_LANCAMENTOS WHERE BDCODPLANOONLINE = ? "
                                   "ORDER BY BDCODIGO"),
                    {m_plano});
    QString caption = uConsMigLanc_Caption();
    // Plan 0 means none was found or entered, so the title stays general. For plan 12 it gains " -
    // plano de contabilização 12 - " and the description.
    if (m_plano > 0) {
        QString descricao;
        // Only the description is wanted here; the two null pointers decline the other results.
        TZORV_TMIGRACAO_LANCAMENTOSMGR::PlanosDoPlanoOnline(mgr->GetConnection(), m_plano, nullptr, nullptr,
                                                           &descricao);
        caption += QStringLiteral(" - plano de contabilização ") + QString::number(m_plano) + QStringLiteral(" - ")
                   + descricao;
    }
    setWindowTitle(interpretMarkers(caption));
    return mgr;
}

void TfrConsultaMigracaoLancContabeis::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    // The code is returned to the caller, so BDCODIGO has to stay among the selected fields.
    SetCampoRetorno(QStringLiteral("BDCODIGO"));
    grGrid->AddColuna(QStringLiteral("BDCODIGO"), QStringLiteral("Código"), 80);
    grGrid->AddColuna(QStringLiteral("BDDESCRICAO"), QStringLiteral("Descrição"), 420);
    grGrid->AddColuna(QStringLiteral("BDTIPO"), QStringLiteral("Sistema"), 90);
}

void TfrConsultaMigracaoLancContabeis::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                        TCanvasGrid &canvas, const TColunaGrid &coluna,
                                                        QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    // Code 0 has its own system name and every other value shows as "Outros". A null is left as
    // the base wrote it, so that it is not taken for 0.
    if (coluna.FieldName.compare(QLatin1String("BDTIPO"), Qt::CaseInsensitive) == 0 && !campo.IsNull())
        texto = campo.AsInteger() != 0 ? QStringLiteral("Outros") : QStringLiteral("Prismo");
}

void uConsultaMigracaoLancContabeis_Initialization()
{
    RegisterClass<TfrConsultaMigracaoLancContabeis>(QStringLiteral("TfrConsultaMigracaoLancContabeis"));
}

void uConsultaMigracaoLancContabeis_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaMigracaoLancContabeis"));
}

} // namespace zorv
