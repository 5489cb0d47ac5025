/*
 * Lists entry templates together with the names of the plans they are bound to. SetDAOFactory
 * assembles one SQL text and its parameter list side by side, narrowing them when the form was
 * opened from an edit whose master is a configuration edit, and hands both over in a single call.
 * FormCreate shows the result under the column aliases of that query, so an alias changed in one
 * place must be changed in the other.
 */
#include "entries/uConsultaPlanilhas.h"

#include "entries/TPlanilhasMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TFieldsContainer.h"

namespace zorv {

TfrConsultaPlanilhas::TfrConsultaPlanilhas(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaPlanilhas"));
    setWindowTitle(QStringLiteral("Consulta de planilhas"));
    resize(900, 420);
}

TfrConsultaPlanilhas::~TfrConsultaPlanilhas() = default;

// The form name here and the one given to SetPrivilegioForm below must stay the same, or the list
// and its container would answer to different rights.
QString TfrConsultaPlanilhas::NomePermissao() const { return TControleUsuario::NomeTela(QStringLiteral("frCadPlanilhas")); }

TDAOFactory *TfrConsultaPlanilhas::SetDAOFactory()
{
    auto *mgr = TPlanilhasMGR::CreateMgr(this, false);
    mgr->SetSearch(QStringLiteral("TfrCadPlanilhas"));
    // The list answers to the register's access rights (the container's
    // PrivilegioForm names it).
    FieldsContainer = new TFieldsContainer(this);
    FieldsContainer->setObjectName(QStringLiteral("ContainerCampos"));
    FieldsContainer->SetPrivilegioForm(QStringLiteral("frCadPlanilhas"));
    // Outer joins keep templates that have no plan of some kind; an inner join would drop them
    // from the list. Three of the joined tables have a BDAPELIDO, as the template does, so each
    // gets an alias of its own: _1 for accounts, _2 for histories, _3 for cost centres.
    QString sql = QStringLiteral(
        "SELECT pla.BDCODPLANILHA, pla.BDAPELIDO, pla.BDNOME, pla.BDCODPLANOONLINE, pla.BDCODPLAPADRAO, "
        "pla.BDCODHIST, pla.BDCODCENTROS, conf.BDDESCRICAO AS bddescricao, pp.BDAPELIDO AS bdAPELIDO_1, "
        "hi.BDAPELIDO AS bdAPELIDO_2, ce.BDAPELIDO AS bdAPELIDO_3 "
        "FROM ZORV_BASE_TPLANILHAS pla "
        "LEFT OUTER JOIN TPLANO_CONF_ONLINE conf ON conf.BDCODPLANOONLINE = pla.BDCODPLANOONLINE "
        "LEFT OUTER JOIN TPLANO_PADRAO pp ON pp.BDCODPLAPADRAO = pla.BDCODPLAPADRAO "
        "LEFT OUTER JOIN TCENTROS ce ON ce.BDCODCENTRO = pla.BDCODCENTROS "
        "LEFT OUTER JOIN THIST hi ON hi.BDCODHIST = pla.BDCODHIST");
    // Placeholders are positional: each value must be appended in the same order as its question
    // mark enters the text.
    QVariantList params;
    // A template code edit tied to a configuration edit (the register's copy
    // field) may take only templates of that configuration's plans.
    if (auto *edit = qobject_cast<TEdit_Codigo_Search_QZM *>(parent())) {
        TEdit_Codigo_Search_QZM *mestre = edit->EditMaster();
        // Without a master, or with a master of another code type, no condition is added and all
        // templates are listed.
        if (mestre && mestre->TipoCodigo() == tcConfOnline) {
            const int planoContas = mestre->GetCodigoPlanoContas();
            const int planoHist = mestre->GetCodigoPlanoHistoricos();
            const int planoCentros = mestre->GetCodigoPlanoCentroCustos();
            // Both branches write the WHERE, which is why the later conditions can start with AND.
            // The missing plan needs IS NULL, as a comparison with = never matches a null. With
            // accounts plan 4, histories plan 2 and no cost centre plan, the text ends in "WHERE
            // pla.BDCODPLAPADRAO = ? AND pla.BDCODHIST = ?" and the parameters are 4 and 2.
            if (planoContas <= 0)
                sql += QStringLiteral(" WHERE pla.BDCODPLAPADRAO IS NULL");
            else {
                sql += QStringLiteral(" WHERE pla.BDCODPLAPADRAO = ?");
                params << planoContas;
            }
            // Unlike the accounts plan, a missing histories or cost centre plan adds no condition,
            // so templates bound to any such plan still appear.
            if (planoHist > 0) {
                sql += QStringLiteral(" AND pla.BDCODHIST = ?");
                params << planoHist;
            }
            if (planoCentros > 0) {
                sql += QStringLiteral(" AND pla.BDCODCENTROS = ?");
                params << planoCentros;
            }
        }
    }
    // Appended last because the ordering has to come after the optional WHERE.
    sql += QStringLiteral(" ORDER BY pla.BDCODPLANILHA");
    SetFilterSearch(sql, params);
    return mgr;
}

void TfrConsultaPlanilhas::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCODPLANILHA"), QStringLiteral("Código"), 60);
    grGrid->AddColuna(QStringLiteral("BDAPELIDO"), QStringLiteral("Apelido"), 120);
    grGrid->AddColuna(QStringLiteral("BDNOME"), QStringLiteral("Nome"), 220);
    grGrid->AddColuna(QStringLiteral("bdAPELIDO_1"), QStringLiteral("Plano de contas"), 120);
    grGrid->AddColuna(QStringLiteral("bdAPELIDO_2"), QStringLiteral("Plano histórico"), 120);
    grGrid->AddColuna(QStringLiteral("bdAPELIDO_3"), QStringLiteral("Plano CC."), 120);
    // Four columns share the title "Código". In order they hold the code of the accounts plan, the
    // histories plan, the cost centre plan and the online plan, the last one followed by its
    // description.
    grGrid->AddColuna(QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("Código"), 60);
    grGrid->AddColuna(QStringLiteral("BDCODHIST"), QStringLiteral("Código"), 60);
    grGrid->AddColuna(QStringLiteral("BDCODCENTROS"), QStringLiteral("Código"), 60);
    grGrid->AddColuna(QStringLiteral("BDCODPLANOONLINE"), QStringLiteral("Código"), 60);
    grGrid->AddColuna(QStringLiteral("bddescricao"), QStringLiteral("Plano online"), 200);
}

void uConsultaPlanilhas_Initialization()
{
    RegisterClass<TfrConsultaPlanilhas>(QStringLiteral("TfrConsultaPlanilhas"));
}
void uConsultaPlanilhas_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaPlanilhas")); }

} // namespace zorv
