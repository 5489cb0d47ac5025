/*
 * Lists formula plans, narrowed to what the opening edit accepts. SetDAOFactory derives the query
 * from that edit and its master, FormCreate adds the columns, and grGridMostraDado replaces the
 * plan kind's number with its text while painting.
 */
#include "formulas/uConsultaPlanoFormulas.h"

#include "formulas/PlanoFormulasRegras.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

namespace zorv {

TfrConsultaPlanoFormulas::TfrConsultaPlanoFormulas(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaPlanoFormulas"));
    setWindowTitle(QStringLiteral("Consulta de plano de fórmulas"));
}

TfrConsultaPlanoFormulas::~TfrConsultaPlanoFormulas() = default;

// Starts from the unrestricted query and replaces it only when the parent is a code-search edit.
// The query also supplies the window title, and an empty one leaves the constructor's title in
// place.
TDAOFactory *TfrConsultaPlanoFormulas::SetDAOFactory()
{
    auto *mgr = TPlanoFormulaMGR::CreateMgr(this, false);
    mgr->SetSearch(QStringLiteral("TfrCadPlanoFormulas"));
    formulas::TConsultaPlanos q = formulas::ConsultaPlanos();
    if (auto *edit = qobject_cast<TEdit_Codigo_Search_ZorvantA *>(parent())) {
        TEdit_Codigo_Search_QZM *mestre = edit->EditMaster();
        // A missing or blank master gives a null chart, not chart 0. Whether a master exists is
        // passed separately, so the query builder can tell the two cases apart.
        const QVariant planoContas = mestre && !mestre->IsBlank() ? QVariant(mestre->ValorInteger()) : QVariant();
        q = formulas::ConsultaPlanos(edit->GetTypeCodeZorvantA(), mestre != nullptr, planoContas,
                                     edit->property("Tag").toInt());
    }
    if (!q.titulo.isEmpty())
        setWindowTitle(q.titulo);
    SetFilterSearch(q.sql, q.params);
    return mgr;
}

void TfrConsultaPlanoFormulas::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCODPFOR"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDAPEPFOR"), QStringLiteral("Apelido"), 140);
    grGrid->AddColuna(QStringLiteral("BDNOMPFOR"), QStringLiteral("Nome"), 280);
    grGrid->AddColuna(QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("Plano de Contas"), 100);
    // The kind's text, not its number: read as text.
    grGrid->AddColuna(QStringLiteral("BDTIPFOR"), QStringLiteral("Relatório"), 320).Alignment =
        Qt::AlignLeft | Qt::AlignVCenter;
}

void TfrConsultaPlanoFormulas::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    // The base class has already put the number in the text. An empty text is left alone, because
    // toInt would turn it into 0 and show it as kind 0.
    if (coluna.FieldName.compare(QLatin1String("BDTIPFOR"), Qt::CaseInsensitive) == 0 && !texto.isEmpty())
        texto = TextoTipoPlanoFormula(texto.toInt());
}

void uConsultaPlanoFormulas_Initialization()
{
    RegisterClass<TfrConsultaPlanoFormulas>(QStringLiteral("TfrConsultaPlanoFormulas"));
}
void uConsultaPlanoFormulas_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaPlanoFormulas")); }

} // namespace zorv
