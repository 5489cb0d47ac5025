/*
 * Turns the plain ledger screen into the reconciliation report by adding status boxes, hiding
 * options and adjusting the run. The constructor works on controls the ledger has already created,
 * while FormCreate and FormShow reapply what the bases' own setup would override. At each preview
 * the status boxes are turned into FTipoConciliacao before the inherited run starts, and that run
 * takes its arguments from MontaParametrosRazao. VariosParticipantes is the single test for a
 * participant list, so the final edit and the query arguments follow the same rule.
 */
#include "ledger/uRelRazaoConciliacao.h"
#include "platform/ui/Caixas.h"

#include "ledger/RelatoriosRazaoNomes.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

} // namespace

// The ledger's constructor has finished when this body starts, so rgModelo, edPartIni and the
// other inherited controls are used without null tests.
TfrRelRazaoConciliacao::TfrRelRazaoConciliacao(QWidget *parent) : TfrRelRazao(parent)
{
    setObjectName(QStringLiteral("frRelRazaoConciliacao"));
    setWindowTitle(QStringLiteral("Relatório Conciliação"));

    Panel1 = new QFrame(pnColuna1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *lp = new QVBoxLayout(Panel1);
    lp->setContentsMargins(0, 0, 0, 0);
    gbTipoConciliacao = new QGroupBox(QStringLiteral("Tipo de conciliação"), Panel1);
    gbTipoConciliacao->setObjectName(QStringLiteral("gbTipoConciliacao"));
    auto *lg = new QHBoxLayout(gbTipoConciliacao);
    ckConciliados = novaCaixa(gbTipoConciliacao, "ckConciliados", QStringLiteral("Conciliados"), lg);
    ckNaoConciliados = novaCaixa(gbTipoConciliacao, "ckNaoConciliados", QStringLiteral("Não conciliados"), lg);
    ckPendentes = novaCaixa(gbTipoConciliacao, "ckPendentes", QStringLiteral("Pendentes"), lg);
    ckRelConciliacao = novaCaixa(gbTipoConciliacao, "ckRelConciliacao", QStringLiteral("Relatório Conciliação"), lg);
    // Ticked and then hidden, so the user cannot clear it. tpConciliacaoClick leaves it out of its
    // test; counting it would keep the observation box enabled even with no status chosen.
    ckRelConciliacao->setChecked(true);
    ckRelConciliacao->hide();
    ckImprimirObservacao = novaCaixa(gbTipoConciliacao, "ckImprimirObservacao", QStringLiteral("Imprimir observação"), lg);
    // Matches the opening state, in which no status is ticked; tpConciliacaoClick enables it.
    ckImprimirObservacao->setEnabled(false);
    ckTotalizarParticipante =
        novaCaixa(gbTipoConciliacao, "ckTotalizarParticipante", QStringLiteral("Totalizar por participante"), lg);
    // Not a user choice: spPreviaImpressaoClick sets it from two other boxes at each run.
    ckTotalizarParticipante->setEnabled(false);
    ckTotalizarParticipante->hide();
    lg->addStretch(1);
    lp->addWidget(gbTipoConciliacao);
    // Under the models, where the user chooses what to print.
    if (auto *col = qobject_cast<QVBoxLayout *>(pnColuna1->layout()))
        col->insertWidget(col->indexOf(rgModelo) + 1, Panel1);

    // clicked fires for the user's clicks but not for setChecked, so code that ticks a status box
    // must call tpConciliacaoClick itself to refresh the observation box. The run reads the boxes
    // directly and does not depend on this signal.
    for (QCheckBox *c : {ckConciliados, ckNaoConciliados, ckPendentes, ckRelConciliacao})
        connect(c, &QCheckBox::clicked, this, [this] { tpConciliacaoClick(); });

    // Several participants: F11 adds the code typed to the selection.
    edPartIni->SetTypeCodeZorvantA(tcMultiParticipante);
    edPartIni->SetCampoRetorno(QStringLiteral("BDCODTER"));
    edPartIni->SetMultiSelecao(true);
    edPartIni->setToolTip(QStringLiteral("|F11 - Selecionar, Ctrl + F11 - Tira seleção"));
    // Applies the rule as soon as the selection changes, so the final edit closes on the second
    // code without waiting for the focus to leave.
    connect(edPartIni, &TEdit_Codigo_Search_QZM::multiSelecaoChanged, this, [this] { setControleParticipante(); });

    // What the reconciliation report does not offer.
    for (QWidget *w : {static_cast<QWidget *>(ckContasSemMovimento), static_cast<QWidget *>(ckOrdemNatureza),
                       static_cast<QWidget *>(ckContabilizacaoTitulo), static_cast<QWidget *>(ckIgnoraZeramento),
                       static_cast<QWidget *>(ckLancSemDadosProdRural), static_cast<QWidget *>(gbMostraContaTitulo),
                       static_cast<QWidget *>(ckMostraContaTitulo), static_cast<QWidget *>(rgImpContaCC),
                       static_cast<QWidget *>(pnTipoLanc), static_cast<QWidget *>(gbLivros),
                       static_cast<QWidget *>(ckDetalharUnidadeImobiliaria),
                       static_cast<QWidget *>(ckDetalharEmpreendimento)})
        w->hide();
    if (spConfigPadraoRel)
        spConfigPadraoRel->hide();
    if (spTrocaIdioma)
        spTrocaIdioma->hide();
    // Hiding a tab keeps its page and controls alive, so inherited code can still read them.
    PageControl1->setTabVisible(PageControl1->indexOf(tsOpcoesIncorp), false);
    PageControl1->setTabVisible(PageControl1->indexOf(tsTermos), false);
    spOk->setToolTip(QStringLiteral("Razão em Vídeo ( PageDown )"));
}

TfrRelRazaoConciliacao::~TfrRelRazaoConciliacao() = default;

void TfrRelRazaoConciliacao::FormCreate()
{
    TfrRelRazao::FormCreate();
    rgOrdemImpressa->SetItemIndex(1);
    // Taken before SetItems replaces the list, since the selection may not survive the new items.
    const int modelo = Modelo();
    rgModelo->SetItems({QStringLiteral("Normal"), QStringLiteral("Simplificado")});
    // Only indexes 0 and 1 exist in the shortened list: a model of 1 stays 1, while 3 or -1 falls
    // back to 0, "Normal".
    rgModelo->SetItemIndex(modelo >= 0 && modelo < 2 ? modelo : 0);
    escondeBotoes();
}

void TfrRelRazaoConciliacao::FormShow()
{
    TfrRelRazao::FormShow();
    escondeBotoes();
    setAjustaTela();
}

// The bases show their toolbar buttons as they set the toolbar up; these
// stay hidden here.
void TfrRelRazaoConciliacao::escondeBotoes()
{
    // The pointers are read at each call, so a button that did not exist during the constructor is
    // hidden too.
    for (QToolButton *b : {spVINCBEM, spConfigPadraoRel, spTrocaIdioma})
        if (b)
            b->hide();
}

QString TfrRelRazaoConciliacao::fNameFormRel() { return QStringLiteral("FRRELRAZAO"); }

bool TfrRelRazaoConciliacao::VariosParticipantes() const
{
    // One selected code is not a list: with none or one the initial and final edits still form a
    // range, and from two on the selection replaces it.
    return edPartIni->MultiSelecao() && edPartIni->codigosSelecionados().size() > 1;
}

void TfrRelRazaoConciliacao::setControleParticipante()
{
    // The base's rule goes first, because this override only ever closes the final edit. Nothing
    // here enables it again, so going back from two codes to one relies on the base call.
    TfrRelRazao::setControleParticipante();
    // A list of participants has no end: the final edit means nothing then.
    if (VariosParticipantes()) {
        edPartFin->SetCodigo(QString());
        edPartFin->setEnabled(false);
    }
}

void TfrRelRazaoConciliacao::edPartIniExit()
{
    TfrRelRazao::edPartIniExit();
    // Has to precede the focus test below, which depends on the enabled state this sets: with a
    // list chosen the final edit is disabled and the focus is not forced onto it.
    setControleParticipante();
    if (edPartFin->isEnabled() && edPartFin->isVisible())
        edPartFin->setFocus();
}

void TfrRelRazaoConciliacao::tpConciliacaoClick()
{
    const bool algum = ckConciliados->isChecked() || ckNaoConciliados->isChecked() || ckPendentes->isChecked();
    ckImprimirObservacao->setEnabled(algum);
    // A disabled box still answers isChecked(), so the tick is cleared together with the last
    // status.
    if (!algum)
        ckImprimirObservacao->setChecked(false);
}

RazaoParametros TfrRelRazaoConciliacao::MontaParametrosRazao(const QString &empresas, const QString &centrosCusto)
{
    RazaoParametros p = TfrRelRazao::MontaParametrosRazao(empresas, centrosCusto);
    // The chosen participants go as a list; the code left in the edit is one
    // of them, not the start of a range.
    if (VariosParticipantes()) {
        // With 12 and 40 selected and 12 left in the edit, both ends become 0 whatever the base
        // read; with only 12 selected, the base's values go through unchanged.
        p.participanteInicial = 0;
        p.participanteFinal = 0;
    }
    return p;
}

void TfrRelRazaoConciliacao::spPreviaImpressaoClick(QObject *sender)
{
    // Recomputed at every click and before the inherited run, which would otherwise work with the
    // status of the previous preview.
    FTipoConciliacao =
        GetBoolToTiposRazao(ckConciliados->isChecked(), ckNaoConciliados->isChecked(), ckPendentes->isChecked());
    // Totals by participant need both the account totals and the participant detail; any earlier
    // tick is overwritten here.
    ckTotalizarParticipante->setChecked(cktotcta->isChecked() && ckDetalharParticipante->isChecked());
    TfrRelRazao::spPreviaImpressaoClick(sender);
}

// --- registration -----------------------------------------------------------------------------------------------

void uRelRazaoConciliacao_Initialization()
{
    // Only the class is registered: the report prints with the plain ledger's templates, so it has
    // no layout of its own to add.
    RegisterClass<TfrRelRazaoConciliacao>(QStringLiteral("TfrRelRazaoConciliacao"));
}

void uRelRazaoConciliacao_Finalization() { UnRegisterClass(QStringLiteral("TfrRelRazaoConciliacao")); }

} // namespace zorv
