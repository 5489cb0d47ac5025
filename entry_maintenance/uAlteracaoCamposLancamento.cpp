/*
 * Builds and drives a window that changes fields across many accounting entries. ShowAlterarF4
 * reads the column, its value and the row key from a grid and constructs the screen; the
 * constructor builds the tabs, links their code fields to the master edit and locks tabs by field.
 * FormShow then takes the owner's statement and settles the scope, so SetComandoConsulta and
 * SetChavesSelecionadas have to be called before the screen is shown. OK runs pAlteraDados, after
 * which FFechaTela decides whether the window closes. FormClose gives the disabled owner back.
 */
#include "entry_maintenance/uAlteracaoCamposLancamento.h"

#include "entry_maintenance/uAlteracaoCamposLancamentoNovo.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Shared by the registration and its removal at the end, so both work on the same registry key.
constexpr const char *kClasseAlteracaoAntiga = "TfrAlteracaoCamposLancamento";

} // namespace

// Delegates with twcNenhum and key 0. No row of the table in ControlarControlesF4 names twcNenhum,
// so the tabs keep their state and no value is filled in; ajustaEscopo then goes by the owner's
// selection.
TfrAlteracaoCamposLancamento::TfrAlteracaoCamposLancamento(QWidget *AOwner)
    : TfrAlteracaoCamposLancamento(AOwner, nullptr, tcLancamentos, twcNenhum, 0, QString(), 0, nullptr, QString())
{
}

// The order matters: the fields that abasPlanilha() and abasMestre() answer from are set first,
// then the widgets are made, and ligaMestre, SelecionaCampos and ControlarControlesF4 work on the
// finished tabs. The base receives nullptr as parent, so Qt's parent ownership does not tie this
// window to AOwner.
TfrAlteracaoCamposLancamento::TfrAlteracaoCamposLancamento(QWidget *AOwner, TEdit_Codigo_Search_QZM *EditMaster,
                                                           TTypeConsultas TipoConsulta, TWControles prTWControles,
                                                           qint64 prChaveLan_Atual, const QString &prValorCampoF4,
                                                           int prCodEmp_Atual, TSelecionaFiliais_QZM *prSelecaoFiliais,
                                                           const QString &prSegundoValorCampoF4)
    : TfrSimples_QZM(nullptr)
{
    // A window of its own over a disabled owner.
    m_dono = AOwner;
    if (AOwner) {
        // With no Qt parent, the window has to end itself when its owner dies. Passing this as
        // context drops the connection if the screen goes first, so the lambda cannot run on a
        // deleted object.
        connect(AOwner, &QObject::destroyed, this, [this] { delete this; });
        if (AOwner->isWindow())
            AOwner->setEnabled(false);
    }
    FEditMaster = EditMaster;
    // Any other query type is folded into tcLancamentos, so later tests have two cases to deal
    // with.
    FTipoConsulta = TipoConsulta == tcLancamentosPlanilha ? tcLancamentosPlanilha : tcLancamentos;
    wChaveLan_Atual = prChaveLan_Atual;
    wValorCampoF4 = prValorCampoF4;
    // The trimmed copy serves the test alone; a value that is kept stays as received, spaces
    // included. For example "-1" becomes "0" with twcTipoFCont, but stays "-1" with twcHistorico.
    const QString v = prValorCampoF4.trimmed();
    if ((v.isEmpty() || v == QLatin1String("-1")) && (prTWControles == twcTipoFCont || prTWControles == twcContabilizacao))
        wValorCampoF4 = QStringLiteral("0");
    wCodEmp_Atual = prCodEmp_Atual;
    FSelecaoFiliais = FTipoConsulta == tcLancamentos ? prSelecaoFiliais : nullptr;
    wSegundoVCampoF4 = prSegundoValorCampoF4;

    setObjectName(QStringLiteral("frAlteracaoCamposLancamento"));
    setWindowTitle(QStringLiteral("Alteração de vários registros"));
    setWindowFlags(windowFlags() | Qt::Window);
    resize(637, 342);
    FInconsistencias = new TInconsistencias_QZM(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    montaBarra(this);
    connect(spOk, &QPushButton::clicked, this, [this] { spOkClick(); });
    connect(spLimpaCampos, &QPushButton::clicked, this, [this] { spLimpaCamposClick(); });
    connect(spCancelar, &QPushButton::clicked, this, [this] { spCancelarClick(); });
    montaEscopo(this);
    // Kept on the form without pages.
    pgDadosGerais = new QTabWidget(this);
    pgDadosGerais->setObjectName(QStringLiteral("pgDadosGerais"));
    pgDadosGerais->setTabPosition(QTabWidget::South);
    pgDadosGerais->hide();
    pgAlteracao = new QTabWidget(this);
    pgAlteracao->setObjectName(QStringLiteral("pgAlteracao"));
    pgAlteracao->setTabPosition(QTabWidget::South);
    // Three parts are switched off for this form. The flags must be set before the builders below
    // receive the struct.
    TOpcoesAbasAlteracao opcoes;
    opcoes.trocaPeloMeio = false;
    opcoes.infoCentroCusto = false;
    opcoes.contabilizacaoNenhum = false;
    montaAbaDatasLotes();
    montaAbaContas();
    // textChanged also fires when code sets the text, while editingFinished waits for Enter or
    // loss of focus, so the first handler can run many times during one edit.
    connect(edContaNova, &QLineEdit::textChanged, this, [this] { edContaNovaChange(); });
    connect(edContaNova, &QLineEdit::editingFinished, this, [this] { edContaNovaExit(); });
    montaAbaParticipantes();
    montaAbaHistoricosComplemento(opcoes);
    montaAbasCombos(opcoes);
    montaAbaFormulas();
    montaAbaCentroCusto(opcoes);
    montaAbaDocumento(opcoes);
    spCopiaComplemento->setProperty("bitmap", QStringLiteral("spCopiaEdit16"));

    auto *barra = new QHBoxLayout;
    barra->addWidget(spOk);
    barra->addWidget(spLimpaCampos);
    barra->addWidget(spCancelar);
    barra->addStretch(1);
    layout->addLayout(barra);
    layout->addWidget(rgDadosGerais);
    layout->addWidget(pgAlteracao, 1);
    // A hidden widget takes no room in a Qt layout, so this one leaves no gap; the spare height
    // goes to pgAlteracao through its stretch of 1.
    layout->addWidget(pgDadosGerais);

    ligaMestre();
    SelecionaCampos();
    ControlarControlesF4(prTWControles);
}

// Defined here because the header merely forward-declares TDAOFactory, and the unique_ptr holding
// one needs the complete type where it is destroyed.
TfrAlteracaoCamposLancamento::~TfrAlteracaoCamposLancamento() = default;

// Must follow the tab builders, since it dereferences their edits. FEditMaster may be null, as
// with the one-argument constructor, and is then passed on as null.
void TfrAlteracaoCamposLancamento::ligaMestre()
{
    for (TEdit_Codigo_Search_QZM *ed : {edContaAnterior, edContaNova, edHistoricoAnterior, edHistoricoNova,
                                        edContaParticipante, edSubstituirCC, edPeloCC, edParticipante, edPartSubstituir,
                                        edPeloParticipante})
        ed->SetEditMaster(FEditMaster);
    // The unit field takes the development field as its master instead of FEditMaster, which gives
    // a chain: master, development, unit.
    if (abas_alteracao::sistemaIncorporadora()) {
        edCodEmpreendimento->SetEditMaster(FEditMaster);
        edCodUnidImob->SetEditMaster(edCodEmpreendimento);
    }
}

// The tabs each field disables besides enabling its own.
void TfrAlteracaoCamposLancamento::ControlarControlesF4(TWControles prTWControle)
{
    using Abas = std::initializer_list<QWidget *TAbasAlteracaoCampos::*>;
    using T = TAbasAlteracaoCampos;
    // Names tbDocumento too, the very tab its row enables; the loop below skips a row's own tab,
    // so the list can hold all eleven.
    const Abas todas{&T::tbDatas,           &T::tbLotes,         &T::tbContas,         &T::tbParticipantes,
                     &T::tbHistoricos,      &T::tbComplemento,   &T::tbTipoFCont,      &T::tbContabilizacao,
                     &T::tbFormulasRel,     &T::tbCentroCusto,   &T::tbDocumento};
    // An initializer_list does not own its elements. The rows are valid while tabela and todas
    // live in this call, so a row must not be returned or stored beyond it.
    struct Linha {
        std::initializer_list<TWControles> campos;
        QWidget *T::*propria;
        Abas desligadas;
    };
    // The rows for date, batch, account, history, complement, FCont type and accounting leave the
    // participant, cost centre and document tabs as they were. The participant and cost centre
    // rows also disable each other's tab, and the document row disables all the others.
    const Linha tabela[] = {
        {{twcData}, &T::tbDatas, {&T::tbLotes, &T::tbContas, &T::tbHistoricos, &T::tbComplemento, &T::tbTipoFCont,
                                  &T::tbContabilizacao, &T::tbFormulasRel}},
        {{twcLote}, &T::tbLotes, {&T::tbDatas, &T::tbContas, &T::tbHistoricos, &T::tbComplemento, &T::tbTipoFCont,
                                  &T::tbContabilizacao, &T::tbFormulasRel}},
        {{twcContaDebito, twcContaCredito}, &T::tbContas,
         {&T::tbDatas, &T::tbLotes, &T::tbHistoricos, &T::tbComplemento, &T::tbTipoFCont, &T::tbContabilizacao,
          &T::tbFormulasRel}},
        {{twcHistorico}, &T::tbHistoricos, {&T::tbDatas, &T::tbLotes, &T::tbContas, &T::tbComplemento, &T::tbTipoFCont,
                                            &T::tbContabilizacao, &T::tbFormulasRel}},
        {{twcComplemento}, &T::tbComplemento, {&T::tbDatas, &T::tbLotes, &T::tbContas, &T::tbHistoricos, &T::tbTipoFCont,
                                               &T::tbContabilizacao, &T::tbFormulasRel}},
        {{twcTipoFCont}, &T::tbTipoFCont, {&T::tbDatas, &T::tbLotes, &T::tbContas, &T::tbHistoricos, &T::tbComplemento,
                                           &T::tbContabilizacao, &T::tbFormulasRel}},
        {{twcContabilizacao}, &T::tbContabilizacao, {&T::tbDatas, &T::tbLotes, &T::tbContas, &T::tbHistoricos,
                                                     &T::tbComplemento, &T::tbTipoFCont, &T::tbFormulasRel}},
        {{twcParticipanteDebito, twcParticipanteCredito}, &T::tbParticipantes,
         {&T::tbDatas, &T::tbLotes, &T::tbContas, &T::tbHistoricos, &T::tbComplemento, &T::tbTipoFCont,
          &T::tbContabilizacao, &T::tbFormulasRel, &T::tbCentroCusto}},
        {{twcCentroCustoDebito, twcCentroCustoCredito}, &T::tbCentroCusto,
         {&T::tbDatas, &T::tbLotes, &T::tbContas, &T::tbParticipantes, &T::tbHistoricos, &T::tbComplemento,
          &T::tbTipoFCont, &T::tbContabilizacao, &T::tbFormulasRel}},
        {{twcDocumentos}, &T::tbDocumento, todas},
    };
    // The first row that names the field is applied and ends the search. A field in no row, such
    // as twcNenhum, changes no tab and fills in no value.
    for (const Linha &l : tabela) {
        if (std::find(l.campos.begin(), l.campos.end(), prTWControle) == l.campos.end())
            continue;
        for (QWidget *T::*aba : l.desligadas)
            if (aba != l.propria)
                pgAlteracao->setTabEnabled(pgAlteracao->indexOf(this->*aba), false);
        pgAlteracao->setTabEnabled(pgAlteracao->indexOf(this->*l.propria), true);
        preencheCampoF4(prTWControle, wValorCampoF4, wSegundoVCampoF4);
        return;
    }
}

TfrAlteracaoCamposLancamento *TfrAlteracaoCamposLancamento::ShowAlterarF4(QWidget *AOwner,
                                                                         TEdit_Codigo_Search_QZM *prCodigoMaster,
                                                                         TTypeConsultas prTipoConsulta,
                                                                         TDBGrid_Padrao_QZM *prGrid,
                                                                         TSelecionaFiliais_QZM *prSelecaoFiliais)
{
    if (!prGrid || !prGrid->DataSet())
        return nullptr;
    const TWControles campo = TfrAlteracaoCamposLancamentoNovo::ControlePorColuna(prGrid->GetSelectedField());
    const int linha = prGrid->LinhaAtual();
    if (campo == twcNenhum || linha < 0)
        return nullptr;
    ClientDataSet &ds = *prGrid->DataSet();
    // A column the dataset lacks yields an invalid QVariant, which later reads as an empty string
    // or 0 instead of failing.
    auto valor = [&](const QString &coluna) {
        const int i = ds.FieldIndex(coluna);
        return i < 0 ? QVariant() : ds.ValueAt(linha, i);
    };
    QString lido;
    if (campo == twcData) {
        const QVariant d = valor(QStringLiteral("BDDATA"));
        lido = d.isNull() ? QString() : formatDMY(Dialect::toDate(d));
    } else if (campo == twcComplemento) {
        // The full complement wins; when it is null or empty the BDCOMPL column is used instead.
        const QVariant completo = valor(QStringLiteral("BDCOMPLEMENTOCOMPLETO"));
        lido = completo.toString().isEmpty() ? valor(QStringLiteral("BDCOMPL")).toString() : completo.toString();
    } else {
        lido = valor(prGrid->GetSelectedField().toUpper()).toString();
    }
    // A participant is tied to the account on its own side, so that account travels along:
    // BDDEBITO for the debit participant, BDCREDITO for the credit one.
    const QString segundo = campo == twcParticipanteDebito    ? valor(QStringLiteral("BDDEBITO")).toString()
                            : campo == twcParticipanteCredito ? valor(QStringLiteral("BDCREDITO")).toString()
                                                              : QString();
    const int empresa = prTipoConsulta == tcLancamentos ? valor(QStringLiteral("BDCODEMP")).toInt() : 0;
    // selectedRows() counts rows selected across all columns. With two or more the key becomes 0,
    // so ajustaEscopo looks at the selection; with one row whose BDCHAVE is 812, the key is 812
    // and the scope is that entry.
    const bool selecao = prGrid->selectionModel() && prGrid->selectionModel()->selectedRows().size() > 1;
    const qint64 chave = selecao ? 0 : valor(QStringLiteral("BDCHAVE")).toLongLong();
    return Exibe(new TfrAlteracaoCamposLancamento(AOwner, prCodigoMaster, prTipoConsulta, campo, chave, lido, empresa,
                                                  prSelecaoFiliais, segundo));
}

TfrAlteracaoCamposLancamento *TfrAlteracaoCamposLancamento::Exibe(TfrAlteracaoCamposLancamento *tela)
{
    // The guard turns null if the window is destroyed while it is being shown, so the caller gets
    // nullptr and not a dangling pointer.
    QPointer<TfrAlteracaoCamposLancamento> t = tela;
    if (!TPackagesUtil::Exibe(tela, nullptr, TListaObj(), {}))
        return nullptr;
    return t.data();
}

void TfrAlteracaoCamposLancamento::FormShow()
{
    TfrSimples_QZM::FormShow();
    // Repeats what the constructor did, because FormClose enables the owner again and the same
    // screen may be shown once more.
    if (m_dono && m_dono->isWindow())
        m_dono->setEnabled(false);
    pgAlteracao->setCurrentIndex(0);
    rgDadosGerais->setFocus();
    // A statement handed over by the owner takes precedence over the entry query's own. If the
    // owner is neither case, wFiltroConsulta keeps its earlier content.
    if (FTemComandoOwner)
        wFiltroConsulta = FComandoOwner;
    else if (auto *q = qobject_cast<TfrConsultaLancamento *>(m_dono.data()))
        wFiltroConsulta = q->GetComandoAtual();
    pgAlteracao->setTabVisible(pgAlteracao->indexOf(tbCentroCusto), FTipoConsulta == tcLancamentos);
    // Comes after the setFocus() above because it may move the focus to the selected-rows option.
    ajustaEscopo();
}

// Chooses the scope in this order: the single key, then the selected rows, then the whole list or
// query. The first two leave one radio button enabled, so the user cannot widen the scope.
void TfrAlteracaoCamposLancamento::ajustaEscopo()
{
    auto so = [&](QRadioButton *rb) {
        for (QRadioButton *r : {rbTodosLanctos, rbFiltradoLanctos, rbSelecionadoLanctos})
            r->setEnabled(r == rb);
        rb->setChecked(true);
    };
    if (wChaveLan_Atual > 0) {
        so(rbSelecionadoLanctos);
        return;
    }
    // Once the owner has handed over keys, the grid is not consulted; an empty list then means
    // that no row is selected.
    const bool selecionadas = FTemChavesOwner ? !FChavesOwner.empty() : linhasSelecionadasGrid(m_dono) > 0;
    if (selecionadas) {
        so(rbSelecionadoLanctos);
        rbSelecionadoLanctos->setFocus();
        return;
    }
    // Undoes the locking that an earlier show with a selection may have left on this button.
    rbTodosLanctos->setEnabled(true);
    rbSelecionadoLanctos->setEnabled(false);
    escopoSemSelecao(m_dono, FTemComandoOwner ? &FComandoOwner : nullptr);
}

void TfrAlteracaoCamposLancamento::FormClose()
{
    TfrSimples_QZM::FormClose();
    // m_dono is a QPointer, so it reads as null if the owner has already been destroyed.
    if (m_dono && !m_dono->isEnabled())
        m_dono->setEnabled(true);
}

void TfrAlteracaoCamposLancamento::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    if (event->key() == Qt::Key_PageDown) {
        // Accepting the event keeps Page Down from travelling on to a parent widget; the key then
        // acts like the OK button.
        event->accept();
        spOkClick();
    }
}

void TfrAlteracaoCamposLancamento::spOkClick()
{
    // FFechaTela is read after the run, so a run that leaves it false keeps the window open with
    // its values.
    pAlteraDados();
    if (FFechaTela)
        close();
}

void TfrAlteracaoCamposLancamento::spLimpaCamposClick() { limpaAbas(); }

void TfrAlteracaoCamposLancamento::spCancelarClick() { close(); }

void uAlteracaoCamposLancamento_Initialization()
{
    RegisterClass<TfrAlteracaoCamposLancamento>(QString::fromLatin1(kClasseAlteracaoAntiga));
}

void uAlteracaoCamposLancamento_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseAlteracaoAntiga)); }

} // namespace zorv
