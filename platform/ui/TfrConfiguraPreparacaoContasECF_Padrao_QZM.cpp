/*
 * Adds three tool buttons to a query screen and takes the chart of accounts and base year from the
 * opener's parameter list. SetListaObj reads both through ValorDoParametro, stores them and
 * enables the two preparation buttons only if both are above zero. The clicks go to virtual
 * methods, two of them empty here for subclasses to fill.
 */
#include "platform/ui/TfrConfiguraPreparacaoContasECF_Padrao_QZM.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QToolButton>

namespace zorv {

TfrConfiguraPreparacaoContasECF_Padrao_QZM::TfrConfiguraPreparacaoContasECF_Padrao_QZM(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent)
{
    spAtualizaConfOnline = tbBarraConsulta->AddButton(QStringLiteral("spAtualizaConfOnline"), QStringLiteral("Atualizar"),
                                                      QStringLiteral("Atualizar a configuração"), QStyle::SP_BrowserReload);
    spConsultaDiferenca = tbBarraConsulta->AddButton(QStringLiteral("spConsultaDiferenca"), QStringLiteral("Diferenças"),
                                                     QStringLiteral("Consultar as diferenças da preparação"),
                                                     QStyle::SP_FileDialogDetailedView);
    spCancelar = tbBarraConsulta->AddButton(QStringLiteral("spCancelar"), QStringLiteral("Cancelar"),
                                            QStringLiteral("Sair da tela"), QStyle::SP_DialogCancelButton);
    // The lambdas call the virtual methods at click time, so a subclass override takes effect
    // without connecting anything again.
    connect(spAtualizaConfOnline, &QToolButton::clicked, this, [this] { spAtualizaConfOnlineClick(); });
    connect(spConsultaDiferenca, &QToolButton::clicked, this, [this] { spConsultaDiferencaClick(); });
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });
}

TfrConfiguraPreparacaoContasECF_Padrao_QZM::~TfrConfiguraPreparacaoContasECF_Padrao_QZM() = default;

// Tests the slot's kind first, then tries each edit type in turn. The ano flag matters only for a
// date edit, where it picks the year instead of the year and month. A missing or nil slot gives 0,
// which SetListaObj treats as not informed.
int TfrConfiguraPreparacaoContasECF_Padrao_QZM::ValorDoParametro(const TListaObj &lista, int i, bool ano)
{
    if (i >= lista.Count() || lista.IsNil(i))
        return 0;
    if (lista.Kind(i) == TListaObj::SlotKind::Integer)
        return int(lista.Integer(i));
    if (auto *e = lista.As<TEdit_Codigo_Search_QZM>(i))
        return e->ValorInteger();
    if (auto *e = lista.As<TEdit_Date_Padrao_QZM>(i))
        return ano ? e->GetData_Ano() : e->GetData_AnoMesBD();
    if (auto *e = lista.As<TEdit_Numerico_Padrao_QZM>(i))
        return int(e->GetValorInteger());
    return int(lista.Integer(i));
}

void TfrConfiguraPreparacaoContasECF_Padrao_QZM::SetListaObj(const TListaObj &lista)
{
    TfrConsulta_Padrao_QZM::SetListaObj(lista);
    // Slots [7, 2023] give chart 7 and year 2023 and enable both buttons; [7] alone leaves the
    // year at 0, disables them and shows the warning. Since setEnabled receives the result either
    // way, a later call with complete parameters enables them again.
    FCodPlanoEmp = ValorDoParametro(lista, 0, false);
    FAno = ValorDoParametro(lista, 1, true);
    const bool informados = FCodPlanoEmp > 0 && FAno > 0;
    spAtualizaConfOnline->setEnabled(informados);
    spConsultaDiferenca->setEnabled(informados);
    if (!informados)
        DlgWarOk(QStringLiteral("Plano de contas e ano base não informados."));
}

void TfrConfiguraPreparacaoContasECF_Padrao_QZM::spCancelarClick() { close(); }

} // namespace zorv
