// Printing the ledger that is on screen: the ledger print (or its
// reconciliation variant) is filled with this ledger's options and previewed.
#include "ledger/uConsultaRazaoVideo.h"

#include "ledger/uRelRazao.h"
#include "ledger/uRelRazaoConciliacao.h"
#include "platform/report/TfrRelatorio_Padrao_Empresa_Zorvanta.h"
#include "platform/rtl/Guarda.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TSelectContas.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>

namespace zorv {

namespace {

// A null pointer or an object that is not a check box gives false, so a position the array lacks
// reads as unticked.
bool caixa(QObject *o)
{
    auto *c = qobject_cast<QCheckBox *>(o);
    return c && c->isChecked();
}

// The field is emptied first, so a code of 0 or less leaves it blank instead of keeping what the
// print had put there; a positive code is set and then validated.
void preencheCodigo(TEdit_Codigo_Search_QZM *edit, int codigo)
{
    edit->SetCodigo(QString());
    if (codigo > 0) {
        edit->SetValorInteger(codigo);
        edit->Validar();
    }
}

} // namespace

void TfrConsultaRazaoVideo::spImpressoraClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto cursor = aoSair([] { QApplication::restoreOverrideCursor(); });
    // The sets are compared whole: {trNormal} alone or {trTodos} alone gives the plain ledger,
    // while {trPendentes}, or trTodos together with another kind, gives the reconciliation
    // variant.
    const bool conciliacao = !(FTipoConciliacao == TTiposRazao{trNormal} || FTipoConciliacao == TTiposRazao{trTodos});
    // The print of an earlier click is destroyed before the next is built. The QPointer turns null
    // by itself when its screen is gone, and deleting null does nothing.
    delete FImpressao.data();
    TfrRelRazao *r = conciliacao ? new TfrRelRazaoConciliacao(this) : new TfrRelRazao(this);
    // With this screen as parent the print would be drawn inside it; the flag makes it a window of
    // its own while the ownership stays.
    r->setWindowFlag(Qt::Window);
    FImpressao = r;
    r->Inicializar();
    preencheImpressao(r, conciliacao);
    r->spPreviaImpressao->click();
}

// Both casts here are unchecked: tela must be a TfrRelRazao, and conciliacao may be true just when
// it is the reconciliation variant, as spImpressoraClick builds it.
void TfrConsultaRazaoVideo::preencheImpressao(QWidget *tela, bool conciliacao)
{
    auto *r = static_cast<TfrRelRazao *>(tela);
    // A position past the end of the array, or one holding another kind of control, gives 0, which
    // preencheCodigo turns into an empty field.
    auto cod = [this](int i) {
        auto *e = qobject_cast<TEdit_Codigo_Search_QZM *>(i < m_lista.Count() ? m_lista.Obj(i) : nullptr);
        return e ? e->ValorInteger() : 0;
    };
    auto objeto = [this](int i) { return i < m_lista.Count() ? m_lista.Obj(i) : nullptr; };

    // 2. and 9.: the options given here stay locked while they are put in.
    const QList<QWidget *> travados{r->edCODEMP, r->edCODCTAINI, r->edCODCTAFIN, r->edDatIni, r->edDatFin,
                                    r->rgContabilizacao, r->rgImpCta, r->ckDetalharFilial, r->ckCC,
                                    r->ckLancamentoSemCC, r->ckDetalharParticipante};
    for (QWidget *w : travados)
        w->setEnabled(false);
    // Unlocks on return and also when a step below throws. The guard holds travados by reference,
    // so the list has to be declared before it.
    auto libera = aoSair([&travados] {
        for (QWidget *w : travados)
            w->setEnabled(true);
    });

    // 3. The company and what it brings.
    r->edCODEMP->SetValorInteger(cod(8));
    r->edCODEMP->Validar();
    r->edCODEMPExit();

    // 4. The branches, when both screens list the same number of them.
    r->SelecionaFiliais->getLista(false);
    if (auto *meu = qobject_cast<TSelecionaFiliais_QZM *>(objeto(0))) {
        TListaFiliais *minhas = meu->getFiliais();
        TListaFiliais *delas = r->SelecionaFiliais->getFiliais();
        // Ticks are matched by branch code, not by position. When the counts differ nothing is
        // copied and the list stays as getLista left it.
        if (minhas && delas && minhas->Count() == delas->Count())
            for (int i = 0; i < minhas->Count(); ++i)
                delas->setCheck(minhas->Item(i).codigo, minhas->Item(i).marcada);
    }

    // 5. Accounts and the account selection.
    preencheCodigo(r->edCODCTAINI, cod(3));
    preencheCodigo(r->edCODCTAFIN, cod(4));
    if (auto *minhas = qobject_cast<TSelectContas *>(objeto(14)); minhas && r->SelectContas) {
        minhas->Load(0);
        for (const TContaSelecionada &c : minhas->ContasSelecionadas())
            r->SelectContas->AdicionaConta(c.plano, c.conta);
    }

    // 6. Participants.
    r->edPartIni->SetCodigo(QString());
    r->edPartFin->SetCodigo(QString());
    // The initial participant decides for both: 0 and 50 leave both fields empty, 10 and 0 fill
    // the first alone.
    if (cod(9) > 0) {
        preencheCodigo(r->edPartIni, cod(9));
        preencheCodigo(r->edPartFin, cod(10));
    }

    // 7. Period, book and participant options.
    if (auto *e = qobject_cast<TEdit_Date_Padrao_QZM *>(objeto(1)))
        r->edDatIni->SetData(e->GetData());
    if (auto *e = qobject_cast<TEdit_Date_Padrao_QZM *>(objeto(2)))
        r->edDatFin->SetData(e->GetData());
    if (auto *g = qobject_cast<TRadioGroup_Padrao_QZM *>(objeto(13)))
        r->rgContabilizacao->SetItemIndex(g->ItemIndex());
    // A missing check box unticks the print's option, whereas a missing date or radio group above
    // leaves the print's own value in place.
    r->ckDetalharParticipante->setChecked(caixa(objeto(7)));
    r->ckAgruparPorCNPJ->setChecked(caixa(objeto(15)));
    r->ckAgruparPorCPF->setChecked(caixa(objeto(23)));

    // 8. Entry types: the one code, or the list.
    r->edCodTipoLancamento->LimparMultiSelecao();
    r->edCodTipoLancamento->SetCodigo(QString());
    // A positive single code wins over the list. Otherwise each listed type passes through the
    // edit into its multiple selection, and the edit is cleared at the end so that the last type
    // does not remain as a single code.
    if (auto *t = qobject_cast<TEdit_Codigo_Search_QZM *>(objeto(24))) {
        if (t->ValorInteger() > 0) {
            preencheCodigo(r->edCodTipoLancamento, t->ValorInteger());
        } else {
            for (int tipo : t->GetMultiSelecao()) {
                r->edCodTipoLancamento->SetValorInteger(tipo);
                r->edCodTipoLancamento->AdicionarMultiSelecao();
            }
            r->edCodTipoLancamento->SetCodigo(QString());
        }
    }

    // 10. The kinds of the reconciliation variant.
    if (conciliacao) {
        auto *c = static_cast<TfrRelRazaoConciliacao *>(r);
        // trTodos ticks all three boxes whatever comes with it; {trPendentes} ticks the pending
        // box and unticks the other two.
        const bool todos = FTipoConciliacao.contains(trTodos);
        c->ckConciliados->setChecked(todos || FTipoConciliacao.contains(trConciliados));
        c->ckNaoConciliados->setChecked(todos || FTipoConciliacao.contains(trNaoConciliados));
        c->ckPendentes->setChecked(todos || FTipoConciliacao.contains(trPendentes));
    }
}

} // namespace zorv
