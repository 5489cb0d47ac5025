/*
 * Copies or moves the entries selected in a query to another company. FormCreate turns the owner's
 * selected rows into one key condition each in FStringList and disables the owner.
 * PodeIniciarProcesso then checks the target company and the user's permission, and Processo hands
 * the conditions to the manager made in CreateDAO. A refused copy shows its reasons and aborts the
 * run. FormClose enables the owner again.
 */
#include "entry_maintenance/uCopiaLancamentoContabil.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "entry_maintenance/EmpresaDestinoCopia.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {
constexpr const char *kClasseCopiaLancamento = "TfrCopiaLancamentoContabil";
} // namespace

TfrCopiaLancamentoContabil::TfrCopiaLancamentoContabil(QWidget *parent) : TfrProcesso_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frCopiaLancamentoContabil"));
    setWindowTitle(QStringLiteral("Copiar/Recortar lançamentos para outra empresa"));
    // A window of its own from the start: the query it waits on is disabled
    // while this screen is open, and a widget drawn inside it would be too.
    if (parent)
        setWindowFlag(Qt::Window, true);
    resize(552, 98);

    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 8, 12, 8);
    montaEmpresaDestinoCopia(this, layout, tcEmpresasMesmoPlanoContas);
    layout->addStretch(1);

    spConsulta->setVisible(false);
    spGerarTransacao = tlbProcesso->AddButton(QStringLiteral("spGerarTransacao"), QStringLiteral("Transação"),
                                              QStringLiteral("Transação automática"), QStyle::SP_BrowserReload);
    // A click only changes the button's state, which Processo reads when it runs.
    spGerarTransacao->setCheckable(true);
    tlbProcesso->MoveBefore(spGerarTransacao, SeparadorCancelar());

    // Locks found on the way are listed with the entries refused.
    BloqueioLancamento_Padrao_QZM->SetSistema(tsZorvanta);
    BloqueioLancamento_Padrao_QZM->SetTipoMensagem(tmbInconsistencia);
    // This has to be the list that Processo clears and shows; with another one, the locks met on
    // the way would not appear among the reasons.
    BloqueioLancamento_Padrao_QZM->SetInconsistencias(Inconsistencias_QZM);
}

TfrCopiaLancamentoContabil::~TfrCopiaLancamentoContabil() = default;

void TfrCopiaLancamentoContabil::CreateDAO()
{
    FLancamentoMGR = TLancamentoMGR::CreateMgr(this, false, false, tscNone, false, true);
}

void TfrCopiaLancamentoContabil::FormCreate()
{
    TfrProcesso_Padrao_QZM::FormCreate();
    // Starts from an empty list so that no condition from an earlier selection is copied along.
    FStringList.clear();
    QWidget *dono = parentWidget();
    // An owner that is not a query gives null here, and FStringList stays empty.
    if (auto *consulta = qobject_cast<TfrConsulta_Padrao_QZM *>(dono)) {
        TDBGrid_Padrao_QZM *grid = consulta->grGrid_Padrao_QZM;
        ClientDataSet *ds = grid ? grid->DataSet() : nullptr;
        if (ds && ds->Active() && !ds->IsEmpty()) {
            // The loop moves the query's own cursor, so the record is remembered here and restored
            // afterwards; otherwise the user would come back to a different row.
            const int atual = ds->GetRecNo();
            // The selected rows, in the grid's order; the current row alone
            // when none is selected.
            for (int linha : grid->GetLinhasSelecionadas()) {
                // Grid rows count from 0 and record numbers from 1, so row 0 is record 1.
                ds->SetRecNo(linha + 1);
                const QVariant empresa = ds->FN(QStringLiteral("BDCODEMP")).AsVariant();
                const QVariant chave = ds->FN(QStringLiteral("BDCHAVE")).AsVariant();
                // A group row of the query stands for no single entry.
                if (empresa.isNull() || chave.isNull())
                    continue;
                // Each string selects exactly one entry by company and key: company 3 with key
                // 1500 gives "(BDCODEMP = 3) and(BDCHAVE = 1500)". The parentheses separate the
                // words, so no space is needed after "and".
                FStringList << QStringLiteral("(BDCODEMP = ") + empresa.toString() + QStringLiteral(") and") +
                                   QStringLiteral("(BDCHAVE = ") + chave.toString() + QStringLiteral(")");
            }
            ds->SetRecNo(atual);
        }
    }
    if (dono) {
        // The owner passes its chart through dynamic properties: an edit in "EditEmp" wins,
        // otherwise a positive number in "CodPlano" is used. A property that is not set reads as
        // null or 0, and then neither call is made.
        if (auto *ed = qobject_cast<TEdit_Codigo_Search_QZM *>(dono->property("EditEmp").value<QObject *>()))
            edCODEMP->SetEditMaster(ed);
        else if (const int plano = dono->property("CodPlano").toInt(); plano > 0)
            edCODEMP->SetCodigoPlanoContas(plano);
        dono->setEnabled(false);
        // A window inside a disabled owner is disabled with it; this one is
        // what the user works on meanwhile.
        setEnabled(true);
    }
}

void TfrCopiaLancamentoContabil::SetListaObj(const TListaObj &lista)
{
    TfrProcesso_Padrao_QZM::SetListaObj(lista);
    // Only the integer 1 gives true; any other value gives false. Processo passes the flag on as
    // the first argument of the copy.
    FTipoLancamento = lista.Integer(0) == 1;
}

// Undoes the disabling done in FormCreate; a window opened without an owner has nothing to enable.
void TfrCopiaLancamentoContabil::habilitaDono()
{
    if (QWidget *dono = parentWidget())
        dono->setEnabled(true);
}

void TfrCopiaLancamentoContabil::FormClose()
{
    TfrProcesso_Padrao_QZM::FormClose();
    habilitaDono();
}

// The manager goes before the base class tears down. Clearing the pointer makes a second pass
// harmless, since deleting null does nothing.
void TfrCopiaLancamentoContabil::FormDestroy()
{
    delete FLancamentoMGR;
    FLancamentoMGR = nullptr;
    FStringList.clear();
    TfrProcesso_Padrao_QZM::FormDestroy();
}

// The missing company is reported even when the base class has already refused. Validation and the
// permission check run only while the answer is still yes, so the user is not asked for permission
// over a company that would be rejected anyway.
bool TfrCopiaLancamentoContabil::PodeIniciarProcesso()
{
    bool pode = TfrProcesso_Padrao_QZM::PodeIniciarProcesso();
    if (edCODEMP->ValorInteger() == 0) {
        DlgWarOk(QStringLiteral("Informe a empresa para copia."));
        edCODEMP->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (pode && !edCODEMP->Validar()) {
        DlgWarOk(edCODEMP->GetMensagemInconsistencia());
        edCODEMP->setFocus(Qt::OtherFocusReason);
        pode = false;
    }
    if (pode)
        pode = TUsuarioMGR::ShowSegurancaProcesso(this, QString());
    return pode;
}

void TfrCopiaLancamentoContabil::InicioProcesso() { TfrProcesso_Padrao_QZM::InicioProcesso(); }

void TfrCopiaLancamentoContabil::ChamaProcesso() { TfrProcesso_Padrao_QZM::ChamaProcesso(); }

void TfrCopiaLancamentoContabil::Processo()
{
    // Reasons left from an earlier run would otherwise be shown as this run's, and would hide the
    // exception's own message because the count would not be zero.
    Inconsistencias_QZM->Clear();
    try {
        FLancamentoMGR->CopiarLancamentos(FTipoLancamento, spGerarTransacao->isChecked(), FStringList,
                                          edCODEMP->ValorInteger(), BloqueioLancamento_Padrao_QZM,
                                          edCODEMP->GetCodigoPlanoCentroCustos(), Inconsistencias_QZM);
    } catch (const ECopiaLancamentos &e) {
        // Nothing was written; the user reads why, entry by entry.
        if (Inconsistencias_QZM->Count() > 0)
            Inconsistencias_QZM->Execute();
        else
            DlgWarOk(e.mensagem());
        // Reached only for ECopiaLancamentos, after the user has closed the reasons; other
        // exceptions are not caught here and go on to the caller.
        AbortaProcesso();
    }
}

void TfrCopiaLancamentoContabil::FimProcesso() { TfrProcesso_Padrao_QZM::FimProcesso(); }

void TfrCopiaLancamentoContabil::PosicionaFocus() { TfrProcesso_Padrao_QZM::PosicionaFocus(); }

// Makes the screen available by class name; the removal below must use the same name.
void uCopiaLancamentoContabil_Initialization() { RegisterClass<TfrCopiaLancamentoContabil>(QString::fromLatin1(kClasseCopiaLancamento)); }

void uCopiaLancamentoContabil_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseCopiaLancamento)); }

} // namespace zorv
