/*
 * Lets the user set criteria for filtering accounting entries and hands the resulting statement to
 * the screen that opened it. The constructor stores the context, builds the panels and connects
 * them; FormCreate locks the owner and sets the starting states, and FormShow loads the user's
 * kept criteria once. From then on the setControle rules open, close and empty fields according to
 * the accounts, the company and the query kind, mostly as edits are left. "Aplicar" copies the
 * controls into the entry manager's filter, has the manager compose the statement and gives it to
 * the owner through entregaComando; pMontaFiltro reaches the same delivery with a statement
 * composed from a local filter. The rules and both compositions use the connection of the owner's
 * entry manager, or the default connection when there is no manager.
 */
#include "entry_maintenance/uFiltroLancamentos.h"

#include "entry_maintenance/uConsultaLancamento.h"
#include "entries/uLancamento.h"

#include "platform/accounting/TFiltroLancamentoDireto.h"
#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrLista_Selecao_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include <algorithm>
#include <array>

namespace zorv {

// Defaulted out of line, so the interface's destructor is emitted in this unit and not in each
// file that includes the header.
IDonoFiltroLancamentos::~IDonoFiltroLancamentos() = default;

namespace {

// The one spelling of the registered name, used both to register and to unregister the class at
// the end of this file, so the two cannot drift apart.
const char *const kClasseFiltro = "TfrFiltroLancamentos";

// Shared by both branches of entregaComando, so the entry query and the other owners report an
// empty result with the same words. The string is built on the first call and then handed out by
// reference.
const QString &msgNenhumRegistro()
{
    static const QString t = QStringLiteral("Nenhum registro encontrado de acordo com os parâmetros definidos.");
    return t;
}

// The order options of "Ordenar por:", in the order of setOrdem's indexes.
const QStringList &itensOrdem()
{
    // The position in this list is the value that rgOrdem reports and escreveFiltro passes to
    // setOrdem: "Chave" is 0, "Valor" is 4 and "Centro de custo" is 5. Moving an item without
    // changing setOrdem would make the screen ask for one order and get another.
    static const QStringList l{QStringLiteral("Chave"), QStringLiteral("Data"),       QStringLiteral("Histórico"),
                               QStringLiteral("Lote"),  QStringLiteral("Valor"),      QStringLiteral("Centro de custo")};
    return l;
}

QLabel *rotulo(QWidget *parent, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// Shows the description found for a code. The object name must begin with "pn":
// setControleParticipante uses that prefix to tell these panels, which it empties, from the
// captions, which keep their text.
QLabel *painel(QWidget *parent, const char *nome)
{
    auto *p = new QLabel(parent);
    p->setObjectName(QLatin1String(nome));
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Sunken);
    p->setMinimumWidth(150);
    p->setMaximumHeight(26);
    p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return p;
}

QToolButton *botaoBusca(QWidget *parent, const char *nome, const QString &dica)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("…"));
    b->setToolTip(dica);
    // Without a focus policy, a click on the button leaves the focus in the code edit, so opening
    // the search does not count as leaving the edit and does not set off its exit rules. It also
    // keeps the button out of the Tab order.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// tcNenhum makes a plain number edit, such as a key or a transaction. FormShow and
// setControleCampoInicialFinal test for it and skip Validar, since there is no registered item to
// look up for such a number.
TEdit_Codigo_Search_QZM *codigo(QWidget *parent, const char *nome, int digitos, TTipoCodigo tipo)
{
    auto *e = new TEdit_Codigo_Search_QZM(parent);
    e->setObjectName(QLatin1String(nome));
    e->SetTipoCodigo(tipo);
    e->SetDigitos(digitos);
    e->SetAceitaRetornoNulo(true);
    e->setMaximumWidth(90);
    return e;
}

TEdit_String_Padrao *texto(QWidget *parent, const char *nome, int tamanho)
{
    auto *e = new TEdit_String_Padrao(parent);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

TEdit_Date_Padrao_QZM *edData(QWidget *parent, const char *nome)
{
    auto *e = new TEdit_Date_Padrao_QZM(tdData, parent);
    e->setObjectName(QLatin1String(nome));
    // Wide enough for the whole date when the column is squeezed.
    const int largura = e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    e->setMinimumWidth(largura);
    // The upper limit must not fall below the minimum just set. If the sample date measures 96
    // pixels, largura is 112 and the maximum becomes 112; if it measures 70, largura is 86 and the
    // maximum stays at 100.
    e->setMaximumWidth(std::max(100, largura));
    return e;
}

QLineEdit *hora(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    // Nine marks a required digit and the space after the semicolon is the blank character. Qt
    // keeps the mask's separators in text(), so an hour that was not filled in reads "::" and not
    // an empty string; whoever reads these edits must count on that.
    e->setInputMask(QStringLiteral("99:99:99; "));
    e->setMaximumWidth(80);
    // A plain QLineEdit does not report how it was left, so a ControlExit is attached to it. The
    // edit owns it as a direct child, which is where conecta looks for it when it links the
    // initial hour to the final one.
    new ControlExit(e);
    return e;
}

TEdit_Numerico_Padrao_QZM *valor(QWidget *parent, const char *nome)
{
    auto *e = new TEdit_Numerico_Padrao_QZM(parent);
    e->setObjectName(QLatin1String(nome));
    e->SetDigitosInteiros(9);
    e->SetDigitosDecimais(2);
    // The sample text is the widest value the edit takes, nine integer digits and two decimals, so
    // the minimum width grows with the font. As in edData, the maximum is raised when the minimum
    // goes past it.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 16);
    e->setMaximumWidth(std::max(130, e->minimumWidth()));
    return e;
}

// A check box captioned ":Texto" has its box right of the caption, which
// then reads "Texto:".
TCheckBox_Padrao_QZM *caixa(QWidget *parent, const char *nome, const QString &caption)
{
    const bool caixaADireita = caption.startsWith(QLatin1Char(':'));
    auto *c = new TCheckBox_Padrao_QZM(caixaADireita ? caption.mid(1) + QLatin1Char(':') : caption, parent);
    c->setObjectName(QLatin1String(nome));
    if (caixaADireita)
        c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

TRadioGroup_Padrao_QZM *radio(QWidget *parent, const char *nome, const QString &titulo, const QStringList &itens, int colunas)
{
    auto *r = new TRadioGroup_Padrao_QZM(parent);
    // The name first: the items take theirs from it.
    r->setObjectName(QLatin1String(nome));
    r->setTitle(titulo);
    r->SetColumns(colunas);
    r->SetItems(itens);
    r->SetItemIndex(0);
    return r;
}

QGroupBox *grupo(QWidget *parent, const char *nome, const QString &titulo)
{
    auto *g = new QGroupBox(titulo, parent);
    g->setObjectName(QLatin1String(nome));
    return g;
}

// A code edit with its search button and description panel on a grid row.
void linhaCodigo(QGridLayout *l, int r, QLabel *lb, TEdit_Codigo_Search_QZM *ed, QToolButton *sp, QLabel *pn, int col)
{
    lb->setBuddy(ed);
    ed->SetBotaoSearch(sp);
    ed->SetPainelDescricao(pn);
    l->addWidget(lb, r, col);
    // The edit, its button and the panel share one grid cell, so a code row takes two columns:
    // with col 0 it fills columns 0 and 1, with col 2 it fills 2 and 3. That is how an account and
    // a participant fit on the same row. The panel alone stretches and takes the spare width.
    auto *h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(ed);
    h->addWidget(sp);
    h->addWidget(pn, 1);
    l->addLayout(h, r, col + 1);
}

// A caption and its control on a grid row.
void par(QGridLayout *l, QLabel *lb, QWidget *w, int r, int c, int span = 1)
{
    // span counts the columns of the control and leaves out the caption: with c = 0 and span = 5
    // the caption is in column 0 and the control covers columns 1 to 5.
    lb->setBuddy(w);
    l->addWidget(lb, r, c);
    l->addWidget(w, r, c + 1, 1, span);
}

// Tells how the focus last left a control, read from the ControlExit that is its direct child. The
// exit rules need it to move the focus onward when the user went forward and to stay out of the
// way when the user went back. A control without such a child answers None.
TExitKind exitDe(QWidget *w)
{
    if (auto *c = w->findChild<ControlExit *>(QString(), Qt::FindDirectChildrenOnly))
        return c->LastExit();
    return TExitKind::None;
}

} // namespace

// State that the rules share between calls, kept out of the header. The owner is a QPointer
// because it can be destroyed while this window still exists; from then on consulta() and
// generico() answer null.
struct TfrFiltroLancamentos::Impl {
    QPointer<QWidget> dono;
    TLancamentoMGR *mgrPlanilha = nullptr;   // kind 1: made here, freed with the screen
    bool carregado = false;                  // the user's criteria were loaded
    bool movendoFoco = false;                // a focus move of the rules is under way
    bool temPlanoCC = false;                 // the last owner rules found a cost-centre plan
    bool filtroRetirado = false;             // the last apply found nothing: the owner dropped it
    QPointer<TfrLista_Selecao_Padrao_QZM> listaImoveis;

    // The owner can be one of two things: the entry query, reached through its own class, or
    // another screen that implements IDonoFiltroLancamentos. Code that accepts both tries this one
    // first.
    TfrConsultaLancamento *consulta() const { return qobject_cast<TfrConsultaLancamento *>(dono.data()); }
    // A cross cast from the widget to an interface that QWidget knows nothing of, hence
    // dynamic_cast. It gives null for an owner that does not implement the interface and also when
    // there is no owner.
    IDonoFiltroLancamentos *generico() const { return dynamic_cast<IDonoFiltroLancamentos *>(dono.data()); }
};

// ---------------------------------------------------------------------------
// Construction and layout
// ---------------------------------------------------------------------------

TfrFiltroLancamentos::TfrFiltroLancamentos(QWidget *owner, TEdit_Codigo_Search_QZM *editMaster,
                                           TSelecionaFiliais_QZM *filiais, TTypeConsultas tipo)
    : TfrSimples_QZM(nullptr), d(new Impl)
{
    // What the creation step reads is stored before anything else.
    d->dono = owner;
    // The company edit and the branch selector belong to the caller and are kept as plain
    // pointers, so they must live as long as this window. Either can be null, and the methods that
    // read a value from them test for that first.
    FEditMaster = editMaster;
    FSeleceionaFiliais = filiais;
    FTipoConsulta = tipo;

    setObjectName(QStringLiteral("frFiltroLancamentos"));
    setWindowTitle(QStringLiteral("Filtro de lançamentos"));
    setWindowFlags(windowFlags() | Qt::Window);
    // A window of its own, not a Qt child of its owner: the owner is
    // disabled while the builder is open, and a child would go with it.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    // The order is fixed: conecta dereferences the controls that montaTela creates. The rules that
    // depend on the owner and the query kind wait for FormCreate.
    montaTela();
    conecta();
}

TfrFiltroLancamentos::~TfrFiltroLancamentos()
{
    // A second way to give the owner back, for a window that is destroyed without passing through
    // FormClose. When it is the owner that is being destroyed, Qt has already cleared the QPointer
    // before emitting destroyed, so the dying widget is not touched.
    if (d->dono && !d->dono->isEnabled())
        d->dono->setEnabled(true);
    delete d;
}

// The context goes in through the constructor, which is why Exibe gets an empty object list. The
// answer is null when the screen could not be shown, so a caller has to test it before using it.
TfrFiltroLancamentos *TfrFiltroLancamentos::Abrir(QWidget *owner, TEdit_Codigo_Search_QZM *editMaster,
                                                  TSelecionaFiliais_QZM *filiais, TTypeConsultas tipo)
{
    auto *tela = new TfrFiltroLancamentos(owner, editMaster, filiais, tipo);
    if (!TPackagesUtil::Exibe(tela, nullptr, TListaObj(), {}))
        return nullptr;
    return tela;
}

void TfrFiltroLancamentos::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    montaToolbar();
    raiz->addWidget(tlbFiltro);

    // The criteria groups are all placed inside this frame, so spVINCBEMClick can lock the whole
    // typing area by disabling one widget. It has to exist before the montaPainel calls, which use
    // it as parent.
    pnCadastro_Padrao_Filho = new QFrame(this);
    pnCadastro_Padrao_Filho->setObjectName(QStringLiteral("pnCadastro_Padrao_Filho"));
    raiz->addWidget(pnCadastro_Padrao_Filho, 1);
    auto *corpo = new QVBoxLayout(pnCadastro_Padrao_Filho);
    corpo->setContentsMargins(6, 6, 6, 6);

    montaPainelLancamento();
    montaPainelConciliacao();
    auto *direita = new QVBoxLayout;
    direita->addWidget(gbTipoConciliacao);
    direita->addWidget(gbContabilizacao);
    direita->addStretch();
    auto *linha1 = new QHBoxLayout;
    linha1->addWidget(gbLancamento, 1);
    linha1->addLayout(direita, 1);
    corpo->addLayout(linha1);
    montaPainelContas();
    corpo->addWidget(gbContas);
    montaPainelOutros();
    corpo->addWidget(gbOutros);
    montaPainelFormulas();
    montaPainelExclusao();
    corpo->addWidget(gbFormulas);
    corpo->addWidget(gbExclusao);
    corpo->addStretch();
    // Comes last because the typing order it sets names edits from every panel, and their pointers
    // are filled in only by the calls above.
    montaComponentes();
}

void TfrFiltroLancamentos::montaToolbar()
{
    tlbFiltro = new Toolbar(this);
    tlbFiltro->setObjectName(QStringLiteral("tlbFiltro"));
    // FormKeyDown offers the keys pressed in the window to this toolbar through HandleKey, which
    // is how PageDown applies the filter and Escape cancels it without the buttons having the
    // focus.
    spOk = tlbFiltro->AddButton(QStringLiteral("spOk"), QStringLiteral("Aplicar"), QStringLiteral("Aplica Filtro"),
                                QStyle::SP_DialogApplyButton, QKeySequence(Qt::Key_PageDown));
    spLimpaCampos = tlbFiltro->AddButton(QStringLiteral("spLimpaCampos"), QStringLiteral("Limpar"),
                                         QStringLiteral("Limpa Campos"), QStyle::SP_DialogResetButton);
    spCC = tlbFiltro->AddButton(QStringLiteral("spCC"), QStringLiteral("C. custo"),
                                QStringLiteral("Seleciona Centro de Custo para filtro"), QStyle::SP_FileDialogListView);
    spVINCBEM = tlbFiltro->AddButton(QStringLiteral("spVINCBEM"), QStringLiteral("Imóveis"),
                                     QStringLiteral("Selecionar imóveis para filtro"), QStyle::SP_DirHomeIcon);
    tlbFiltro->AddSeparator();
    spCancelar = tlbFiltro->AddButton(QStringLiteral("spCancelar"), QStringLiteral("Cancelar"),
                                      QStringLiteral("Cancela e Sai da tela de filtros"), QStyle::SP_DialogCancelButton,
                                      QKeySequence(Qt::Key_Escape));
}

// " Lançamento ": transactions, keys, dates, batches and the apportionment kind.
void TfrFiltroLancamentos::montaPainelLancamento()
{
    gbLancamento = grupo(pnCadastro_Padrao_Filho, "gbLancamento", QStringLiteral(" Lançamento "));
    {
        QWidget *g = gbLancamento;
        auto *l = new QGridLayout(g);
        lbTransacaoInicial = rotulo(g, "lbTransacaoInicial", QStringLiteral("Transação inicial:"));
        edTransacaoInicial = codigo(g, "edTransacaoInicial", 9, tcNenhum);
        lbTransacaoFinal = rotulo(g, "lbTransacaoFinal", QStringLiteral("Transação final:"));
        edTransacaoFinal = codigo(g, "edTransacaoFinal", 9, tcNenhum);
        lbChaveInicial = rotulo(g, "lbChaveInicial", QStringLiteral("Chave inicial:"));
        edChaveInicial = codigo(g, "edChaveInicial", 9, tcNenhum);
        lbChaveFinal = rotulo(g, "lbChaveFinal", QStringLiteral("Chave final:"));
        edChaveFinal = codigo(g, "edChaveFinal", 9, tcNenhum);
        lbDataLanInicial = rotulo(g, "lbDataLanInicial", QStringLiteral("Data inicial:"));
        edDataLanInicial = edData(g, "edDataLanInicial");
        lbDataLanFinal = rotulo(g, "lbDataLanFinal", QStringLiteral("Data final:"));
        edDataLanFinal = edData(g, "edDataLanFinal");
        edDataLanFinal->setEditInicial(edDataLanInicial);
        lbLoteInicial = rotulo(g, "lbLoteInicial", QStringLiteral("Lote inicial:"));
        edLoteInicial = texto(g, "edLoteInicial", 10);
        lbLoteFinal = rotulo(g, "lbLoteFinal", QStringLiteral("Lote final:"));
        edLoteFinal = texto(g, "edLoteFinal", 10);
        // Each row holds an initial pair and a final pair. The inner loop puts pair c in columns c
        // * 2 and c * 2 + 1, so the final caption is in column 2 and its edit in column 3. Four
        // rows leave r at 4, where the apportionment group then spans all four columns.
        const std::pair<QLabel *, QWidget *> linhas[][2] = {
            {{lbTransacaoInicial, edTransacaoInicial}, {lbTransacaoFinal, edTransacaoFinal}},
            {{lbChaveInicial, edChaveInicial}, {lbChaveFinal, edChaveFinal}},
            {{lbDataLanInicial, edDataLanInicial}, {lbDataLanFinal, edDataLanFinal}},
            {{lbLoteInicial, edLoteInicial}, {lbLoteFinal, edLoteFinal}},
        };
        int r = 0;
        for (const auto &linha : linhas) {
            for (int c = 0; c < 2; ++c) {
                l->addWidget(linha[c].first, r, c * 2);
                l->addWidget(linha[c].second, r, c * 2 + 1);
                linha[c].first->setBuddy(linha[c].second);
            }
            ++r;
        }
        // The item index is stored as it is in FLancamentoRateados and compared with
        // RateioNaoRateados in setControles and pVerificaOrdenacaoCC, so items cannot be reordered
        // or inserted here alone.
        rgTipoRateio = radio(g, "rgTipoRateio", QStringLiteral("Tipo rateio"),
                             {QStringLiteral("Todos "), QStringLiteral("Rateados"), QStringLiteral("Não rateados")}, 3);
        l->addWidget(rgTipoRateio, r, 0, 1, 4);
    }
}

// " Tipo de conciliação " and " Contabilização ".
void TfrFiltroLancamentos::montaPainelConciliacao()
{
    QWidget *p = pnCadastro_Padrao_Filho;
    gbTipoConciliacao = grupo(p, "gbTipoConciliacao", QStringLiteral(" Tipo de conciliação "));
    {
        QWidget *g = gbTipoConciliacao;
        auto *l = new QGridLayout(g);
        // The index goes unchanged into FLancamentoConciliados, and setControleObservacao compares
        // it with ConciliacaoPendente to open the observation. The items must therefore stay in
        // step with the constants of TFiltroLancamentoMGR.
        rgTipoConciliacao = radio(g, "rgTipoConciliacao", QString(),
                                  {QStringLiteral("Todos "), QStringLiteral("Conciliados"), QStringLiteral("Não conciliados"),
                                   QStringLiteral("Pendente")},
                                  4);
        rgTipoConciliacao->setFlat(true);
        lbObservacao = rotulo(g, "lbObservacao", QStringLiteral("Observação:"));
        edObservacao = texto(g, "edObservacao", 200);
        lbObservacao->setBuddy(edObservacao);
        l->addWidget(rgTipoConciliacao, 0, 0, 1, 2);
        l->addWidget(lbObservacao, 1, 0);
        l->addWidget(edObservacao, 1, 1);
    }
    gbContabilizacao = grupo(p, "gbContabilizacao", QStringLiteral(" Contabilização "));
    {
        QWidget *g = gbContabilizacao;
        auto *l = new QHBoxLayout(g);
        ckAmbas = caixa(g, "ckAmbas", QStringLiteral(":Ambas"));
        ckFiscal = caixa(g, "ckFiscal", QStringLiteral(":Fiscal"));
        ckSocietaria = caixa(g, "ckSocietaria", QStringLiteral(":Societária"));
        l->addWidget(ckAmbas);
        l->addWidget(ckFiscal);
        l->addWidget(ckSocietaria);
        l->addStretch();
    }
}

// " Contas ": both sides, the history and the inversion of the filter.
void TfrFiltroLancamentos::montaPainelContas()
{
    gbContas = grupo(pnCadastro_Padrao_Filho, "gbContas", QStringLiteral(" Contas "));
    QWidget *g = gbContas;
    auto *l = new QGridLayout(g);
    int r = 0;
    // Each side takes three rows and answers the next free one: debit uses rows 0 to 2 and returns
    // 3, credit uses 3 to 5 and returns 6. The history and the inversion group then share row 6.
    r = montaPainelLadoConta(l, r, true);
    r = montaPainelLadoConta(l, r, false);
    lbCodTPHI = rotulo(g, "lbCodTPHI", QStringLiteral("Histórico:"));
    edCodTPHI = codigo(g, "edCodTPHI", 6, tcHistPlanoHistoricos);
    spCodTPHI = botaoBusca(g, "spCodTPHI", QStringLiteral("Consultar históricos"));
    pnCodTPHI = painel(g, "pnCodTPHI");
    linhaCodigo(l, r, lbCodTPHI, edCodTPHI, spCodTPHI, pnCodTPHI, 0);

    gbInverterFiltro = grupo(g, "gbInverterFiltro", QStringLiteral(" Inverter filtro "));
    auto *li = new QHBoxLayout(gbInverterFiltro);
    ckInverteFiltroContas = caixa(gbInverterFiltro, "ckInverteFiltroContas", QStringLiteral(":Conta"));
    ckInverteFiltroHistoricos = caixa(gbInverterFiltro, "ckInverteFiltroHistoricos", QStringLiteral(":Histórico"));
    li->addWidget(ckInverteFiltroContas);
    li->addWidget(ckInverteFiltroHistoricos);
    l->addWidget(gbInverterFiltro, r, 2, 1, 2);
}

// One side of " Contas ": the account, its participants, development and
// unit, from grid row r; answers the next free row.
int TfrFiltroLancamentos::montaPainelLadoConta(QGridLayout *l, int r, bool deb)
{
    QWidget *g = gbContas;
    // One code row: caption, code edit, search button and the found name.
    auto linha = [&](QLabel *&lb, TEdit_Codigo_Search_QZM *&ed, QToolButton *&sp, QLabel *&pn,
                     const std::array<const char *, 4> &nomes, const QString &rotuloTexto, int digitos,
                     TTipoCodigo tipo, const QString &dica, int col) {
        // The parameters are references to the screen's member pointers, so these assignments fill
        // the members of the side being built. r is captured by reference as well, so each ++r
        // between the calls moves the next code row down.
        lb = rotulo(g, nomes[0], rotuloTexto);
        ed = codigo(g, nomes[1], digitos, tipo);
        sp = botaoBusca(g, nomes[2], dica);
        pn = painel(g, nomes[3]);
        linhaCodigo(l, r, lb, ed, sp, pn, col);
    };
    // deb picks the member, the object name and the caption together in each call. Names and
    // members must match, because the user's kept criteria are stored by object name; a debit name
    // on a credit edit would bring values back on the wrong side.
    linha(deb ? lbDebito : lbCredito, deb ? edDebito : edCredito, deb ? spDebito : spCredito, deb ? pnDebito : pnCredito,
          deb ? std::array{"lbDebito", "edDebito", "spDebito", "pnDebito"}
              : std::array{"lbCredito", "edCredito", "spCredito", "pnCredito"},
          deb ? QStringLiteral("Débito:") : QStringLiteral("Crédito:"), 6, tcContasPlanoContas,
          QStringLiteral("Consultar contas"), 0);
    // The first participant shares the account's row, the last one the
    // development's.
    linha(deb ? lbPartIniDeb : lbPartIniCre, deb ? edPartIniDeb : edPartIniCre, deb ? spPartIniDeb : spPartIniCre,
          deb ? pnPartIniDeb : pnPartIniCre,
          deb ? std::array{"lbPartIniDeb", "edPartIniDeb", "spPartIniDeb", "pnPartIniDeb"}
              : std::array{"lbPartIniCre", "edPartIniCre", "spPartIniCre", "pnPartIniCre"},
          QStringLiteral("Participante inicial:"), 9, tcParticipante, QStringLiteral("Consultar participantes"), 2);
    ++r;
    linha(deb ? lbPartFinDeb : lbPartFinCre, deb ? edPartFinDeb : edPartFinCre, deb ? spPartFinDeb : spPartFinCre,
          deb ? pnPartFinDeb : pnPartFinCre,
          deb ? std::array{"lbPartFinDeb", "edPartFinDeb", "spPartFinDeb", "pnPartFinDeb"}
              : std::array{"lbPartFinCre", "edPartFinCre", "spPartFinCre", "pnPartFinCre"},
          deb ? QStringLiteral("Participante  final:") : QStringLiteral("Participante final:"), 9, tcParticipante,
          QStringLiteral("Consultar participantes"), 2);
    linha(deb ? lbEmpreendimentoDeb : lbEmpreendimentoCre, deb ? edCodEmpreendimentoDeb : edCodEmpreendimentoCre,
          deb ? spEmpreendimentoDeb : spEmpreendimentoCre, deb ? pnEmpreendimentoDeb : pnEmpreendimentoCre,
          deb ? std::array{"lbEmpreendimentoDeb", "edCodEmpreendimentoDeb", "spEmpreendimentoDeb", "pnEmpreendimentoDeb"}
              : std::array{"lbEmpreendimentoCre", "edCodEmpreendimentoCre", "spEmpreendimentoCre", "pnEmpreendimentoCre"},
          QStringLiteral("Empreendimento:"), 9, tcEmpImobiliarios, QStringLiteral("Consultar empreendimentos"), 0);
    ++r;
    linha(deb ? lbUniImobDeb : lbUniImobCre, deb ? edCodigoUniImobDeb : edCodigoUniImobCre,
          deb ? spUniImobDeb : spUniImobCre, deb ? pnUniImobDeb : pnUniImobCre,
          deb ? std::array{"lbUniImobDeb", "edCodigoUniImobDeb", "spUniImobDeb", "pnUniImobDeb"}
              : std::array{"lbUniImobCre", "edCodigoUniImobCre", "spUniImobCre", "pnUniImobCre"},
          QStringLiteral("Unidade imobiliária:"), 9, tcUnidImobiliarias, QStringLiteral("Consultar unidades"), 0);
    ++r;
    return r;
}

// " Outros": values, complement, entry type, user, documents, FCont type.
void TfrFiltroLancamentos::montaPainelOutros()
{
    gbOutros = grupo(pnCadastro_Padrao_Filho, "gbOutros", QStringLiteral(" Outros"));
    auto *l = new QGridLayout(gbOutros);
    {
        QWidget *g = gbOutros;
        lbValorIgual = rotulo(g, "lbValorIgual", QStringLiteral("Valor igual a:"));
        edValorIgual = valor(g, "edValorIgual");
        lbValorMaior = rotulo(g, "lbValorMaior", QStringLiteral("Maior que:"));
        edValorMaior = valor(g, "edValorMaior");
        lbValorMenor = rotulo(g, "lbValorMenor", QStringLiteral("Menor que:"));
        edValorMenor = valor(g, "edValorMenor");
        par(l, lbValorIgual, edValorIgual, 0, 0);
        par(l, lbValorMaior, edValorMaior, 0, 2);
        par(l, lbValorMenor, edValorMenor, 0, 4);

        lbComplemento = rotulo(g, "lbComplemento", QStringLiteral("Complemento:"));
        edComplemento = texto(g, "edComplemento", 62);
        par(l, lbComplemento, edComplemento, 1, 0, 5);

        lbTipoLanc = rotulo(g, "lbTipoLanc", QStringLiteral("Tipo lançamento:"));
        // Left without items here; FormCreate fills it from TTiposLancamentos.
        cbTipoLanc = new TComboBox_Padrao_QZM(g);
        cbTipoLanc->setObjectName(QStringLiteral("cbTipoLanc"));
        par(l, lbTipoLanc, cbTipoLanc, 2, 0, 3);
        lbCodUsu = rotulo(g, "lbCodUsu", QStringLiteral("Usuário:"));
        edCodUsu = codigo(g, "edCodUsu", 6, tcUsuarios);
        pnCodUsu = painel(g, "pnCodUsu");
        edCodUsu->SetPainelDescricao(pnCodUsu);
        par(l, lbCodUsu, edCodUsu, 2, 4);
        l->addWidget(pnCodUsu, 2, 6);

        lbDCTO = rotulo(g, "lbDCTO", QStringLiteral("Documento:"));
        edDCTO = texto(g, "edDCTO", 15);
        lbDCTOAte = rotulo(g, "lbDCTOAte", QStringLiteral("Até:"));
        edDCTOAte = texto(g, "edDCTOAte", 15);
        par(l, lbDCTO, edDCTO, 3, 0);
        par(l, lbDCTOAte, edDCTOAte, 3, 2);
        lbTipoFCont = rotulo(g, "lbTipoFCont", QStringLiteral("Tipo FCont:"));
        cbTipoFCont = new TComboBox_Padrao_QZM(g);
        cbTipoFCont->setObjectName(QStringLiteral("cbTipoFCont"));
        // The index is what escreveFiltro stores in FTipoFCont, with 0 for no restriction.
        // setControles puts the list back to 0 when the company or the query kind does not use
        // FCont.
        cbTipoFCont->SetItems({QStringLiteral("Todos"), QStringLiteral("Não exporta"),
                               QStringLiteral("X-Lançamento de eXpurgo"), QStringLiteral("F-Lançamento Fiscal")});
        cbTipoFCont->SetItemIndex(0);
        par(l, lbTipoFCont, cbTipoFCont, 3, 4, 2);
    }
    // Continues on the same grid from row 4, below the document row, so the two methods must agree
    // on the row numbers.
    montaPainelOutrosDatas(l);
}

// " Outros": typing dates and hours, the entry flags and the order.
void TfrFiltroLancamentos::montaPainelOutrosDatas(QGridLayout *l)
{
    QWidget *g = gbOutros;
    {
        lbDataDigInicial = rotulo(g, "lbDataDigInicial", QStringLiteral("Data dig. inicial:"));
        edDataDigInicial = edData(g, "edDataDigInicial");
        lbDataDigFinal = rotulo(g, "lbDataDigFinal", QStringLiteral("Data dig. final:"));
        edDataDigFinal = edData(g, "edDataDigFinal");
        edDataDigFinal->setEditInicial(edDataDigInicial);
        par(l, lbDataDigInicial, edDataDigInicial, 4, 0);
        par(l, lbDataDigFinal, edDataDigFinal, 4, 2);
        lbHoraInicial = rotulo(g, "lbHoraInicial", QStringLiteral("Hora inicial:"));
        edHoraInicial = hora(g, "edHoraInicial");
        lbHoraFinal = rotulo(g, "lbHoraFinal", QStringLiteral("Hora final:"));
        edHoraFinal = hora(g, "edHoraFinal");
        par(l, lbHoraInicial, edHoraInicial, 5, 0);
        par(l, lbHoraFinal, edHoraFinal, 5, 2);

        ckApenasLancExtemporaneo = caixa(g, "ckApenasLancExtemporaneo", QStringLiteral("Apenas lançamentos extemporâneos"));
        lbDataExtemporaneo = rotulo(g, "lbDataExtemporaneo", QStringLiteral("Data:"));
        dtDataExtemporaneo = edData(g, "dtDataExtemporaneo");
        lbDataExtemporaneo->setBuddy(dtDataExtemporaneo);
        l->addWidget(ckApenasLancExtemporaneo, 6, 0, 1, 3);
        par(l, lbDataExtemporaneo, dtDataExtemporaneo, 6, 3);
        ckMetodoEquiPatrimonial =
            caixa(g, "ckMetodoEquiPatrimonial", QStringLiteral("Apenas lançamentos com Método de Equivalência Patrimonial"));
        l->addWidget(ckMetodoEquiPatrimonial, 7, 0, 1, 6);
        ckFiltroChavesDiferentes =
            caixa(g, "ckFiltroChavesDiferentes", QStringLiteral("Filtrar Débito/Crédito em chaves diferentes"));
        l->addWidget(ckFiltroChavesDiferentes, 8, 0, 1, 6);
        ckSomenteLixeira = caixa(g, "ckSomenteLixeira", QStringLiteral("Apenas lançamentos recuperados pela lixeira"));
        l->addWidget(ckSomenteLixeira, 9, 0, 1, 6);
        ckOrdenarPor = caixa(g, "ckOrdenarPor", QStringLiteral("Ordenar por:"));
        // Created without items: MontaOrdemPor fills the group in FormCreate, before setControles
        // switches its last item on or off.
        rgOrdem = radio(g, "rgOrdem", QString(), {}, 3);
        rgOrdem->setFlat(true);
        l->addWidget(ckOrdenarPor, 10, 0);
        l->addWidget(rgOrdem, 10, 1, 1, 6);
    }
}

// " Constar nas fórmulas ".
void TfrFiltroLancamentos::montaPainelFormulas()
{
    gbFormulas = grupo(pnCadastro_Padrao_Filho, "gbFormulas", QStringLiteral(" Constar nas fórmulas "));
    {
        QWidget *g = gbFormulas;
        auto *l = new QGridLayout(g);
        ckDLPA = caixa(g, "ckDLPA", QStringLiteral("DLPA:"));
        ckDMPL = caixa(g, "ckDMPL", QStringLiteral("DMPL:"));
        CKDOAR = caixa(g, "CKDOAR", QStringLiteral("Doar:"));
        CKDFC = caixa(g, "CKDFC", QStringLiteral("DFC:"));
        CKDVA = caixa(g, "CKDVA", QStringLiteral("DVA:"));
        CKBE = caixa(g, "CKBE", QStringLiteral("BRE:"));
        ckLalur = caixa(g, "ckLalur", QStringLiteral("Lalur:"));
        ckLancSemFormula = caixa(g, "ckLancSemFormula", QStringLiteral("Lançamento sem fórmula:"));
        int i = 0;
        for (QWidget *w : {static_cast<QWidget *>(ckDLPA), static_cast<QWidget *>(ckDMPL), static_cast<QWidget *>(CKDOAR),
                           static_cast<QWidget *>(CKDFC), static_cast<QWidget *>(CKDVA), static_cast<QWidget *>(CKBE),
                           static_cast<QWidget *>(ckLalur)}) {
            // These captions already end in a colon instead of starting with one, so caixa left
            // the box on the left; the direction is set by hand to put it right of the caption.
            w->setLayoutDirection(Qt::RightToLeft);
            l->addWidget(w, 0, i++);
        }
        ckLancSemFormula->setLayoutDirection(Qt::RightToLeft);
        l->addWidget(ckLancSemFormula, 1, 0, 1, 4);
    }
}

// "Dados de exclusão" (the trash list).
void TfrFiltroLancamentos::montaPainelExclusao()
{
    // Built for every query kind, but setControles shows it for tcLixeiraLancamentos alone, and
    // pMontaFiltro_X copies its fields into the filter just for that kind.
    gbExclusao = grupo(pnCadastro_Padrao_Filho, "gbExclusao", QStringLiteral("Dados de exclusão"));
    {
        QWidget *g = gbExclusao;
        auto *l = new QGridLayout(g);
        lbUsuarioExclusao = rotulo(g, "lbUsuarioExclusao", QStringLiteral("Usuário:"));
        edUsuarioExclusao = codigo(g, "edUsuarioExclusao", 6, tcUsuarios);
        pnUsuarioExclusao = painel(g, "pnUsuarioExclusao");
        edUsuarioExclusao->SetPainelDescricao(pnUsuarioExclusao);
        lbDataExclusao = rotulo(g, "lbDataExclusao", QStringLiteral("Data de exclusão:"));
        edDataExclusao = edData(g, "edDataExclusao");
        lbHoraExclusao = rotulo(g, "lbHoraExclusao", QStringLiteral("Hora de exclusão:"));
        edHoraExclusao = hora(g, "edHoraExclusao");
        lbUsuarioExclusao->setBuddy(edUsuarioExclusao);
        lbDataExclusao->setBuddy(edDataExclusao);
        lbHoraExclusao->setBuddy(edHoraExclusao);
        l->addWidget(lbUsuarioExclusao, 0, 0);
        l->addWidget(edUsuarioExclusao, 0, 1);
        l->addWidget(pnUsuarioExclusao, 0, 2, 1, 3);
        l->addWidget(lbDataExclusao, 1, 0);
        l->addWidget(edDataExclusao, 1, 1);
        l->addWidget(lbHoraExclusao, 1, 2);
        l->addWidget(edHoraExclusao, 1, 3);
    }
}

// The cost-centre selector, the user's kept criteria and the typing order.
void TfrFiltroLancamentos::montaComponentes()
{
    SCC = new TSelecionaCentroCustos_QZM(this);
    SCC->setObjectName(QStringLiteral("SCC"));
    // A new filter starts with no cost centre chosen.
    SCC->SetMarcarTodosAoCarregar(false);
    // FormShow registers the input controls here and loads their values, and FormClose saves them.
    // The name is the same for every query kind, so criteria kept under one kind can come back
    // under another; FormShow has to empty what the current kind does not take.
    ScreenUserConfig = new TScreenUserConfig(this, QStringLiteral("frFiltroLancamentos"));
    ScreenUserConfig->setObjectName(QStringLiteral("ScreenUserConfig"));

    // Typing order: the participants and developments of a side come right
    // after its account.
    const QList<QWidget *> ordem{edTransacaoInicial, edTransacaoFinal, edChaveInicial, edChaveFinal, edDataLanInicial,
                                 edDataLanFinal, edLoteInicial, edLoteFinal, rgTipoRateio, rgTipoConciliacao, edObservacao,
                                 ckAmbas, ckFiscal, ckSocietaria, edDebito, edPartIniDeb, edPartFinDeb,
                                 edCodEmpreendimentoDeb, edCodigoUniImobDeb, edCredito, edPartIniCre, edPartFinCre,
                                 edCodEmpreendimentoCre, edCodigoUniImobCre, edCodTPHI, ckInverteFiltroContas,
                                 ckInverteFiltroHistoricos, edValorIgual, edValorMaior, edValorMenor, edComplemento,
                                 cbTipoLanc, edCodUsu, edDCTO, edDCTOAte, cbTipoFCont, edDataDigInicial, edDataDigFinal,
                                 edHoraInicial, edHoraFinal, ckApenasLancExtemporaneo, dtDataExtemporaneo,
                                 ckMetodoEquiPatrimonial, ckFiltroChavesDiferentes, ckSomenteLixeira, ckOrdenarPor, rgOrdem,
                                 ckDLPA, ckDMPL, CKDOAR, CKDFC, CKDVA, CKBE, ckLalur, ckLancSemFormula, edUsuarioExclusao,
                                 edDataExclusao, edHoraExclusao};
    // Links each control to the one before it, so the list above is the whole Tab sequence.
    // Controls that are disabled may stay in it, since Qt passes over them when Tab is pressed.
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

void TfrFiltroLancamentos::conecta()
{
    connect(spOk, &QToolButton::clicked, this, [this] { spOkClick(); });
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });
    connect(spLimpaCampos, &QToolButton::clicked, this, [this] { spLimpaCamposClick(); });
    connect(spCC, &QToolButton::clicked, this, [this] { spCCClick(); });
    connect(spVINCBEM, &QToolButton::clicked, this, [this] { spVINCBEMClick(); });

    // The account and development edits have rules of their own when left and do not go through
    // copia below. The copy from debit to credit is part of edDebitoExit, because it must happen
    // before the other rules read the credit account.
    connect(edDebito, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edDebitoExit(); });
    connect(edCredito, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCreditoExit(); });
    connect(edCodEmpreendimentoDeb, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCodEmpreendimentoDebExit(); });
    connect(edCodEmpreendimentoCre, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCodEmpreendimentoCreExit(); });
    connect(edLoteFinal, &TEdit_String_Padrao::OnExit, this, [this] { edLoteFinalExit(); });

    // Initial fields fill their final field when left.
    auto copia = [this](QLineEdit *ini, QLineEdit *fim) {
        // Copying depends on the ControlExit that is a direct child of the initial edit; without
        // one the pair is left unlinked. The movendoFoco test keeps a focus change made by a rule
        // from being taken for the user leaving the field.
        ControlExit *ce = ini->findChild<ControlExit *>(QString(), Qt::FindDirectChildrenOnly);
        if (!ce)
            return;
        connect(ce, &ControlExit::exited, this, [this, ini, fim] {
            if (!d->movendoFoco)
                setControleCampoInicialFinal(ini, fim);
        });
    };
    // The final field is overwritten each time its initial one is left, whatever it held: leaving
    // key 100 puts 100 in the final key, and leaving it blank empties the final key too. For a
    // range the user types the final value afterwards.
    copia(edChaveInicial, edChaveFinal);
    copia(edTransacaoInicial, edTransacaoFinal);
    copia(edLoteInicial, edLoteFinal);
    copia(edDataLanInicial, edDataLanFinal);
    copia(edDataDigInicial, edDataDigFinal);
    copia(edHoraInicial, edHoraFinal);
    copia(edDCTO, edDCTOAte);
    copia(edPartIniDeb, edPartFinDeb);
    copia(edPartIniCre, edPartFinCre);
    edChaveInicial->installEventFilter(this);

    connect(rgTipoRateio, &TRadioGroup_Padrao_QZM::OnClick, this, [this] {
        setControles();
        pVerificaOrdenacaoCC();
    });
    connect(rgOrdem, &TRadioGroup_Padrao_QZM::OnClick, this, [this] { pVerificaOrdenacaoCC(); });
    connect(ckOrdenarPor, &QCheckBox::toggled, this, [this](bool on) {
        // The order by cost centre needs both a cost-centre plan and this box ticked. The plan's
        // existence comes from temPlanoCC, stored by the last setControles, so ticking the box
        // does not query the database. If the option closes while chosen, the choice moves to the
        // order by value.
        rgOrdem->setEnabled(on);
        rgOrdem->SetItemEnabled(TFiltroLancamentoMGR::OrdemCentroCusto, d->temPlanoCC && on);
        if (!(d->temPlanoCC && on) && rgOrdem->ItemIndex() == TFiltroLancamentoMGR::OrdemCentroCusto)
            rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemValor);
    });
    connect(rgTipoConciliacao, &TRadioGroup_Padrao_QZM::OnClick, this, [this] { setControleObservacao(); });
    connect(cbTipoLanc, &QComboBox::currentIndexChanged, this, [this] { setControleMEP(); });
    connect(ckApenasLancExtemporaneo, &QCheckBox::toggled, this, [this] { setControleExtemporaneo(); });
}

// Answers null once the owner has been destroyed, so the result must be tested.
QWidget *TfrFiltroLancamentos::Dono() const { return d->dono.data(); }

// ---------------------------------------------------------------------------
// Creation, showing, closing
// ---------------------------------------------------------------------------

void TfrFiltroLancamentos::FormCreate()
{
    TfrSimples_QZM::FormCreate();
    // The owner stays disabled for as long as this window is open. FormClose enables it again, and
    // the destructor does so if FormClose did not run.
    if (d->dono)
        d->dono->setEnabled(false);

    rgOrdem->setEnabled(ckOrdenarPor->isChecked());

    // The company (template) rules the accounts, history, developments and cost centres.
    for (TEdit_Codigo_Search_QZM *e : {edDebito, edCredito, edCodTPHI, edCodEmpreendimentoDeb, edCodEmpreendimentoCre})
        e->SetEditMaster(FEditMaster);
    // A unit belongs to the development of its side (the company comes
    // through the development's own master).
    edCodigoUniImobDeb->SetEditMaster(edCodEmpreendimentoDeb);
    // The units hang from the development edit and not from the company directly, so the chain is
    // company, development, unit. Giving them FEditMaster would offer units without regard to the
    // development typed beside them.
    edCodigoUniImobCre->SetEditMaster(edCodEmpreendimentoCre);
    SCC->SetEditEmpresa(FEditMaster);

    // These criteria do not apply to the entries of a worksheet and stay closed for that kind.
    // Disabling a control does not empty it, so FormShow also clears values that the kept criteria
    // may have brought back.
    if (FTipoConsulta == tcLancamentosPlanilha) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 lbTransacaoInicial, edTransacaoInicial, lbTransacaoFinal, edTransacaoFinal, rgTipoConciliacao, lbTipoLanc,
                 cbTipoLanc, lbCodUsu, edCodUsu, pnCodUsu, lbDataDigInicial, edDataDigInicial, lbDataDigFinal, edDataDigFinal,
                 lbHoraInicial, edHoraInicial, lbHoraFinal, edHoraFinal, ckApenasLancExtemporaneo, dtDataExtemporaneo,
                 ckMetodoEquiPatrimonial, lbTipoFCont, cbTipoFCont})
            w->setEnabled(false);
    }

    // Participants, developments and units open only for an account that takes them.
    for (QWidget *w : std::initializer_list<QWidget *>{
             lbPartIniDeb, edPartIniDeb, spPartIniDeb, pnPartIniDeb, lbPartFinDeb, edPartFinDeb, spPartFinDeb, pnPartFinDeb,
             lbPartIniCre, edPartIniCre, spPartIniCre, pnPartIniCre, lbPartFinCre, edPartFinCre, spPartFinCre, pnPartFinCre,
             lbEmpreendimentoDeb, edCodEmpreendimentoDeb, spEmpreendimentoDeb, lbEmpreendimentoCre, edCodEmpreendimentoCre,
             spEmpreendimentoCre, lbUniImobDeb, edCodigoUniImobDeb, spUniImobDeb, lbUniImobCre, edCodigoUniImobCre,
             spUniImobCre, edObservacao, lbObservacao, dtDataExtemporaneo, lbDataExtemporaneo, gbFormulas})
        w->setEnabled(false);
    spVINCBEM->setEnabled(false);

    if (SCC->getCC()->GetCheckedCount() > 0)
        SCC->getCC()->CheckTodos(false);

    cbTipoLanc->SetItems(TTiposLancamentos::getListaTipoLancamento());
    // The first item stands for no restriction: escreveFiltro sends 0 for index 0 and for no
    // choice at all. With an empty list itemText(0) is an empty text, so no index is forced on it.
    if (!cbTipoLanc->itemText(0).trimmed().isEmpty() && cbTipoLanc->currentIndex() < 0)
        cbTipoLanc->SetItemIndex(0);
    // Must come before setControles, which enables or disables the cost-centre item of this group
    // and can change its choice.
    MontaOrdemPor();

    // Opens the rural property choice only when there is a company edit and it reports a rural
    // producer. The null test comes before the getter, so a screen opened without a company edit
    // simply keeps the button closed.
    spVINCBEM->setEnabled(FTipoConsulta != tcLancamentosPlanilha && FEditMaster && FEditMaster->getProdutorRural());

    setControles();

    ckSomenteLixeira->setVisible(FTipoConsulta == tcLancamentos || FTipoConsulta == tcExportacaoLancViaArquivo);
    // isHidden reports the setVisible(false) done by setControles, whether or not the window
    // itself is on screen. With the group out of the layout, the window shrinks to what is left.
    if (gbExclusao->isHidden())
        adjustSize();
}

void TfrFiltroLancamentos::FormShow()
{
    TfrSimples_QZM::FormShow();
    // The kept criteria are loaded on the first show only, so showing the window again does not
    // overwrite what the user has typed since. The flag is set before the work starts, so a show
    // that came during the load would not start it again.
    if (!d->carregado) {
        d->carregado = true;
        // Every input control is kept for the user under its name.
        QList<QObject *> itens;
        // The name is the key under which a value is kept, so edits without one are left out. The
        // line edit inside a combo box is skipped too, because the combo is registered itself and
        // both would restore the same value.
        for (QLineEdit *e : findChildren<QLineEdit *>())
            if (!e->objectName().isEmpty() && !qobject_cast<QComboBox *>(e->parentWidget()))
                itens << e;
        for (QComboBox *c : findChildren<QComboBox *>())
            itens << c;
        for (QCheckBox *c : findChildren<QCheckBox *>())
            itens << c;
        // Radio groups keep the tick of each item.
        for (QRadioButton *r : findChildren<QRadioButton *>())
            if (!r->objectName().isEmpty())
                itens << r;
        ScreenUserConfig->AddComponents(itens);
        ScreenUserConfig->loadComponentsValue();

        // What the load brought back goes through the same rules as typing.
        for (TEdit_Codigo_Search_QZM *e : findChildren<TEdit_Codigo_Search_QZM *>())
            if (!e->IsBlank() && e->TipoCodigo() != tcNenhum)
                e->Validar();
        // Runs after the load, which can fill controls that FormCreate disabled. Without it, a
        // user or typing date kept from another kind of query would go into the worksheet filter
        // from a field the user cannot change.
        if (FTipoConsulta == tcLancamentosPlanilha) {
            for (QLineEdit *e : {static_cast<QLineEdit *>(edTransacaoInicial), static_cast<QLineEdit *>(edTransacaoFinal),
                                 static_cast<QLineEdit *>(edCodUsu), static_cast<QLineEdit *>(edDataDigInicial),
                                 static_cast<QLineEdit *>(edDataDigFinal), edHoraInicial, edHoraFinal})
                e->clear();
            rgTipoConciliacao->SetItemIndex(0);
            cbTipoLanc->SetItemIndex(0);
            ckApenasLancExtemporaneo->setChecked(false);
            ckMetodoEquiPatrimonial->setChecked(false);
        }
        // The export does not use participants, developments or units, so loaded values are
        // emptied along with their descriptions. For the other kinds the rules run on the loaded
        // accounts, since a load does not pass through the exit events that normally run them.
        if (FTipoConsulta == tcExportacaoLancViaArquivo) {
            for (QLineEdit *e : {edPartIniDeb, edPartFinDeb, edPartIniCre, edPartFinCre, edCodEmpreendimentoDeb,
                                 edCodEmpreendimentoCre, edCodigoUniImobDeb, edCodigoUniImobCre})
                e->clear();
            for (QLabel *l : {pnPartIniDeb, pnPartFinDeb, pnPartIniCre, pnPartFinCre, pnEmpreendimentoDeb,
                              pnEmpreendimentoCre, pnUniImobDeb, pnUniImobCre})
                l->clear();
        } else {
            setControleParticipanteDeb();
            setControleParticipanteCre();
            setControleEmpreedimento(tlcDebito, edDebito);
            setControleEmpreedimento(tlcCredito, edCredito);
        }
        rgOrdem->setEnabled(ckOrdenarPor->isChecked());
        setControleObservacao();
        setControleMEP();
        setControleExtemporaneo();
    }

    // Outside the first-show block on purpose: the company's cost-centre plan and FCont use are
    // read again at every show. It runs after the load, so loaded choices that are not available
    // get corrected.
    setControles();

    QString ini, fim;
    IDonoFiltroLancamentos *g = d->generico();
    // The owner is asked for a fixed period only in the export kind. When it gives one, its dates
    // replace the loaded ones and both date edits are locked; otherwise they are open and keep
    // what the user had.
    const bool fixo = FTipoConsulta == tcExportacaoLancViaArquivo && g && g->FiltroPeriodoFixo(ini, fim);
    if (fixo) {
        edDataLanInicial->setText(ini);
        edDataLanFinal->setText(fim);
    }
    for (QWidget *w : {static_cast<QWidget *>(edDataLanInicial), static_cast<QWidget *>(edDataLanFinal)})
        w->setEnabled(!fixo);

    // The chosen properties are not a control, so ScreenUserConfig does not hold them. They are
    // taken from the filter in the owner's manager, so the marks of the last filter applied are
    // there when the window opens again.
    if (FTipoConsulta != tcLancamentosPlanilha)
        if (TLancamentoMGR *m = managerDoFiltro())
            FFiltroImoveis = m->FFiltroLancamento.FImoveisRurais;

    // Comes after the loaded accounts are in place, because the option depends on both of them
    // being filled.
    setControleChavesDiferentes();
}

void TfrFiltroLancamentos::FormClose()
{
    // The criteria are kept on closing, whichever button led there: "Cancelar" and "Aplicar" both
    // end in close(). They are saved first, while the controls still hold what the user typed.
    ScreenUserConfig->saveComponentsValue();
    TfrSimples_QZM::FormClose();
    // The property list is a window of its own and could still be open. The QPointer is null when
    // it has already closed and deleted itself.
    if (d->listaImoveis)
        d->listaImoveis->close();
    if (d->dono)
        d->dono->setEnabled(true);
}

void TfrFiltroLancamentos::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    // The toolbar gets the key first, and Enter moves to the next control only if no button took
    // it. TeclaTratada is called when one of the two used the key, so it is not handled a second
    // time.
    if (tlbFiltro->HandleKey(event) || Toolbar::MoveOnEnter(this, event))
        TeclaTratada();
}

bool TfrFiltroLancamentos::eventFilter(QObject *watched, QEvent *event)
{
    // The selection is queued because a mouse click places the cursor after the focus event and
    // would undo a selection made at once. The event itself goes on to the base class untouched.
    if (watched == edChaveInicial && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(edChaveInicial, &QLineEdit::selectAll, Qt::QueuedConnection);
    return TfrSimples_QZM::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The owner and its data
// ---------------------------------------------------------------------------

int TfrFiltroLancamentos::codigoMaster() const
{
    // Asks the entry query first, then the generic owner, then the company edit. Zero or less
    // counts as no answer: if a generic owner says 0 and the edit holds 12, the result is 12. With
    // no source at all it is 0.
    if (TfrConsultaLancamento *c = d->consulta(); c && c->FCodEmpresa > 0)
        return c->FCodEmpresa;
    if (IDonoFiltroLancamentos *g = d->generico())
        if (const int m = g->FiltroCodigoMaster(); m > 0)
            return m;
    return FEditMaster ? FEditMaster->ValorInteger() : 0;
}

TLancamentoMGR *TfrFiltroLancamentos::managerDoFiltro()
{
    // The manager belongs to the owner and is only borrowed here. Null is a normal answer:
    // conexaoDe then falls back to the default connection, while pMontaFiltro_X refuses to go on.
    if (TfrConsultaLancamento *c = d->consulta(); c && c->FLancamentoDAO)
        return c->FLancamentoDAO;
    if (IDonoFiltroLancamentos *g = d->generico())
        if (TLancamentoMGR *m = g->FiltroLancamentoDAO())
            return m;
    return nullptr;
}

namespace {
// Prefers the manager's connection, so that the rules read the same database session as the list
// being filtered. With neither a manager nor a default connection it throws instead of returning a
// reference to nothing.
Connection &conexaoDe(TLancamentoMGR *m)
{
    if (m)
        return m->GetConnection();
    Connection *c = Connection::defaultConnection();
    if (!c)
        throw EDatabase("Nenhuma conexão com o banco de dados foi aberta.");
    return *c;
}
} // namespace

// The cost-centre plan of the company (or template); false when it has none.
bool TfrFiltroLancamentos::planoCentroCustos(int &plano)
{
    return planoCentroCustosFiltro(conexaoDe(managerDoFiltro()), FTipoConsulta, codigoMaster(), plano);
}

bool TfrFiltroLancamentos::empresaFCont() { return empresaFContFiltro(conexaoDe(managerDoFiltro()), codigoMaster()); }

// The account type goes into the filter beside the account code. The caller gives the chart of
// accounts, because the two account edits each know their own.
int TfrFiltroLancamentos::GetRetornaTipoConta(int conta, int plano)
{
    return tipoContaFiltro(conexaoDe(managerDoFiltro()), conta, plano);
}

// ---------------------------------------------------------------------------
// Control rules
// ---------------------------------------------------------------------------

void TfrFiltroLancamentos::setControles()
{
    // Recomputes the states from the company and the query kind and not from the previous state,
    // so it can be called any number of times. It queries the database on each call, and
    // temPlanoCC keeps the answer for the handler of ckOrdenarPor.
    int plano = 0;
    const bool temPlano = planoCentroCustos(plano);
    d->temPlanoCC = temPlano;

    rgTipoRateio->setEnabled(temPlano);
    if (!temPlano)
        rgTipoRateio->SetItemIndex(0);
    spCC->setEnabled(temPlano && rgTipoRateio->ItemIndex() != TFiltroLancamentoMGR::RateioNaoRateados);

    // An option that closes while chosen would still be sent to the filter by its index, so the
    // choice moves to the order by value. For example, index 5 with the box unticked becomes
    // OrdemValor.
    const bool ordemCC = temPlano && ckOrdenarPor->isChecked();
    rgOrdem->SetItemEnabled(TFiltroLancamentoMGR::OrdemCentroCusto, ordemCC);
    if (!ordemCC && rgOrdem->ItemIndex() == TFiltroLancamentoMGR::OrdemCentroCusto)
        rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemValor);

    if (FTipoConsulta != tcLancamentosPlanilha) {
        const bool fcont = empresaFCont() && (FTipoConsulta == tcLancamentos || FTipoConsulta == tcLixeiraLancamentos);
        lbTipoFCont->setEnabled(fcont);
        cbTipoFCont->setEnabled(fcont);
        if (!fcont)
            cbTipoFCont->SetItemIndex(0);
    }

    // FormCreate disables this group, and this call opens it for every kind except the worksheet,
    // where its ticks are removed as well.
    EnabledGroupBox(gbFormulas, FTipoConsulta != tcLancamentosPlanilha);
    gbExclusao->setVisible(FTipoConsulta == tcLixeiraLancamentos);
    setControleObservacao();
}

void TfrFiltroLancamentos::setControleParticipanteDeb() { setControleParticipante(tlcDebito); }
void TfrFiltroLancamentos::setControleParticipanteCre() { setControleParticipante(tlcCredito); }

void TfrFiltroLancamentos::setControleParticipante(TTipoLancContabil lado)
{
    const bool deb = lado == tlcDebito;
    TEdit_Codigo_Search_QZM *conta = deb ? edDebito : edCredito;
    const QList<QWidget *> controles =
        deb ? QList<QWidget *>{lbPartIniDeb, edPartIniDeb, spPartIniDeb, pnPartIniDeb, lbPartFinDeb, edPartFinDeb, spPartFinDeb,
                               pnPartFinDeb}
            : QList<QWidget *>{lbPartIniCre, edPartIniCre, spPartIniCre, pnPartIniCre, lbPartFinCre, edPartFinCre, spPartFinCre,
                               pnPartFinCre};
    // Read as text and not as a number, so that a blank account, which closes the participants
    // without a query, is kept apart from a typed code.
    const QString codigoConta = conta->text().trimmed();
    if (codigoConta.isEmpty()) {
        for (QWidget *w : controles)
            w->setEnabled(false);
    } else {
        bool ok = false;
        const int codigo = codigoConta.toInt(&ok);
        // The edit takes digits only; anything else cannot be an account.
        if (ok) {
            const int plano = FEditMaster ? FEditMaster->GetCodigoPlanoContas() : 0;
            // An answer of 1 opens the participant fields and 0, like any other value from zero
            // up, closes them. A negative answer leaves the fields as they were. The plan is 0
            // when there is no company edit.
            if (const int participa = participanteContaFiltro(conexaoDe(managerDoFiltro()), plano, codigo); participa >= 0)
                for (QWidget *w : controles)
                    w->setEnabled(participa == 1);
        }
    }
    // The first control stands for the whole group, since the loops above set them all alike.
    // Closed fields are emptied so that a participant of the previous account does not stay in the
    // filter; the captions keep their text because only names starting with "pn" are cleared.
    if (!controles.first()->isEnabled()) {
        for (QWidget *w : controles)
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->clear();
            else if (auto *l = qobject_cast<QLabel *>(w); l && l->objectName().startsWith(QLatin1String("pn")))
                l->clear();
    }
}

void TfrFiltroLancamentos::setControleEmpreedimento(TTipoLancContabil lado, TEdit_Codigo_Search_QZM *conta)
{
    const bool deb = lado == tlcDebito;
    QLabel *lb = deb ? lbEmpreendimentoDeb : lbEmpreendimentoCre;
    TEdit_Codigo_Search_QZM *ed = deb ? edCodEmpreendimentoDeb : edCodEmpreendimentoCre;
    QToolButton *sp = deb ? spEmpreendimentoDeb : spEmpreendimentoCre;
    QLabel *pn = deb ? pnEmpreendimentoDeb : pnEmpreendimentoCre;

    const bool incorporadora = FEditMaster && FEditMaster->GetIncorporadoras();
    const int codigo = conta->ValorInteger();
    // The account is validated first so that the two flags read below belong to the code now in
    // the edit. It is skipped when the company is not a developer or the account is blank, because
    // the result is already no.
    if (incorporadora && codigo > 0)
        conta->Validar();
    const bool habilita = incorporadora && codigo > 0 &&
                          (conta->GetContaEmpreendimentosImob() || conta->GetContaUnidadeImob()) &&
                          FTipoConsulta != tcLancamentosPlanilha;
    lb->setEnabled(habilita);
    ed->setEnabled(habilita);
    sp->setEnabled(habilita);
    // Closing the development must close the unit too. ed is cleared first, so
    // setControleUnidadeImobiliaria finds no development and in turn disables and empties the
    // unit. The test before the call skips it when the unit is already closed and blank.
    if (!habilita) {
        ed->clear();
        pn->clear();
        QLabel *lbUni = deb ? lbUniImobDeb : lbUniImobCre;
        TEdit_Codigo_Search_QZM *edUni = deb ? edCodigoUniImobDeb : edCodigoUniImobCre;
        if (lbUni->isEnabled() || edUni->ValorInteger() > 0)
            setControleUnidadeImobiliaria(lado, conta, ed);
    }
}

void TfrFiltroLancamentos::setControleUnidadeImobiliaria(TTipoLancContabil lado, TEdit_Codigo_Search_QZM *conta,
                                                         TEdit_Codigo_Search_QZM *empreendimento)
{
    const bool deb = lado == tlcDebito;
    QLabel *lb = deb ? lbUniImobDeb : lbUniImobCre;
    TEdit_Codigo_Search_QZM *ed = deb ? edCodigoUniImobDeb : edCodigoUniImobCre;
    QToolButton *sp = deb ? spUniImobDeb : spUniImobCre;
    QLabel *pn = deb ? pnUniImobDeb : pnUniImobCre;
    // A unit needs all of these at once: a developer company, an account, a development, an
    // account that takes units, and a kind other than the worksheet. If one fails the field is
    // emptied, so a unit is not filtered without its development.
    const bool habilita = FEditMaster && FEditMaster->GetIncorporadoras() && conta->ValorInteger() > 0 &&
                          empreendimento->ValorInteger() > 0 && conta->GetContaUnidadeImob() &&
                          FTipoConsulta != tcLancamentosPlanilha;
    lb->setEnabled(habilita);
    ed->setEnabled(habilita);
    sp->setEnabled(habilita);
    if (!habilita) {
        ed->clear();
        pn->clear();
    }
}

void TfrFiltroLancamentos::pVerificaOrdenacaoCC()
{
    if (rgOrdem->ItemIndex() == TFiltroLancamentoMGR::OrdemCentroCusto && SCC->getCC()->GetCheckedCount() == 0 &&
        rgTipoRateio->ItemIndex() == TFiltroLancamentoMGR::RateioNaoRateados) {
        MessageDlgQZM(QStringLiteral("Selecione a opção de Lançamentos Rateados e/ou Seleção de Centro de Custo para usar "
                                     "essa ordenação"),
                      mtWarning, mbOK);
        rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemChave);
    }
}

void TfrFiltroLancamentos::setControleCampoInicialFinal(QLineEdit *inicial, QLineEdit *final_)
{
    // Replaces the final value without looking at what it held. The text is then selected, so the
    // user can type a different end straight over the copy.
    final_->setText(inicial->text());
    final_->selectAll();
    // A copied code is looked up at once, so that its description shows.
    if (auto *c = qobject_cast<TEdit_Codigo_Search_QZM *>(final_); c && c->TipoCodigo() != tcNenhum && !c->IsBlank())
        c->Validar();
}

// Closing also unticks the group's check boxes, so ticks the user can no longer change do not
// reach the filter; opening does not bring them back. Only direct children are handled, and other
// kinds of control keep their content.
void TfrFiltroLancamentos::EnabledGroupBox(QGroupBox *grupo, bool habilitar)
{
    for (QWidget *w : grupo->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        w->setEnabled(habilitar);
        if (!habilitar)
            if (auto *c = qobject_cast<QCheckBox *>(w))
                c->setChecked(false);
    }
    grupo->setEnabled(habilitar);
}

bool TfrFiltroLancamentos::ItemCheckedGroupBox(QGroupBox *grupo) const
{
    // A disabled group answers false without looking at its boxes, so the result speaks only of
    // ticks the user can change.
    if (!grupo->isEnabled())
        return false;
    for (TCheckBox_Padrao_QZM *c : grupo->findChildren<TCheckBox_Padrao_QZM *>(QString(), Qt::FindDirectChildrenOnly))
        if (c->isChecked())
            return true;
    return false;
}

void TfrFiltroLancamentos::MontaOrdemPor()
{
    rgOrdem->SetItems(itensOrdem());
    rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemChave);
}

void TfrFiltroLancamentos::setControleChavesDiferentes()
{
    // Looking for debit and credit in different keys needs an account on each side. Since
    // edDebitoExit copies the debit into the credit before calling this, typing a debit account
    // alone already opens the option.
    const bool ambos = !edDebito->text().trimmed().isEmpty() && !edCredito->text().trimmed().isEmpty();
    ckFiltroChavesDiferentes->setEnabled(ambos);
    if (!ambos)
        ckFiltroChavesDiferentes->setChecked(false);
}

void TfrFiltroLancamentos::setControleObservacao()
{
    // The observation filters pending entries only. isEnabled is tested as well because the
    // worksheet kind disables the group, whatever index it holds.
    const bool habilita = rgTipoConciliacao->isEnabled() && rgTipoConciliacao->ItemIndex() == TFiltroLancamentoMGR::ConciliacaoPendente;
    lbObservacao->setEnabled(habilita);
    edObservacao->setEnabled(habilita);
    if (!habilita)
        edObservacao->clear();
}

void TfrFiltroLancamentos::setControleMEP()
{
    // Open for any type (index 0) or for manual entries. The chosen text is turned into its code
    // and compared with the code of tlManual, so the position of the manual type in the list does
    // not matter.
    const bool habilita = FTipoConsulta != tcLancamentosPlanilha &&
                          (cbTipoLanc->currentIndex() == 0 ||
                           TTiposLancamentos::getCodigoTipoLancamentoDesc(cbTipoLanc->currentText()) ==
                               TTiposLancamentos::getCodigoTipoLancamento(tlManual));
    ckMetodoEquiPatrimonial->setEnabled(habilita);
    if (!habilita)
        ckMetodoEquiPatrimonial->setChecked(false);
}

void TfrFiltroLancamentos::setControleExtemporaneo()
{
    // The date has meaning only beside the tick. It is emptied when the tick goes, so that an old
    // date is not carried into the filter.
    const bool habilita = ckApenasLancExtemporaneo->isChecked();
    lbDataExtemporaneo->setEnabled(habilita);
    dtDataExtemporaneo->setEnabled(habilita);
    if (!habilita)
        dtDataExtemporaneo->clear();
}

// ---------------------------------------------------------------------------
// Leaving the edits
// ---------------------------------------------------------------------------

namespace {
// The first enabled control of the list.
QWidget *primeiroHabilitado(std::initializer_list<QWidget *> alvos)
{
    // The exit rules use the result without a null test, so each list must end in a control that
    // the setControle rules do not disable; the callers end theirs with edCredito or edCodTPHI.
    for (QWidget *w : alvos)
        if (w->isEnabled())
            return w;
    return nullptr;
}
} // namespace

void TfrFiltroLancamentos::edDebitoExit()
{
    // An exit caused by another rule, such as disabling the focused control or moving the focus,
    // comes back here while the flag is up and is ignored. The rollback guard lowers the flag on
    // each way out, including an early return or an exception.
    if (d->movendoFoco)
        return;
    // The rules of a leaving at work: the exits they cause (a control disabled
    // while it has the focus, a focus moved) run no rule of their own.
    const QScopedValueRollback<bool> guarda(d->movendoFoco, true);
    // The debit account is proposed as the credit account as soon as it is left, even when going
    // back. The order counts: setControleChavesDiferentes reads both accounts and must see the
    // copy.
    setControleCampoInicialFinal(edDebito, edCredito);
    setControleChavesDiferentes();
    const TExitKind como = exitDe(edDebito);
    // When going back, the focus is left where the user sent it and the side's fields are not
    // recomputed. The export stops here as well, because it keeps participants, developments and
    // units closed.
    if (isBackwardExit(como) || FTipoConsulta == tcExportacaoLancViaArquivo)
        return;
    setControleParticipanteDeb();
    setControleEmpreedimento(tlcDebito, edDebito);
    if (isForwardExit(como) && !edDebito->GetInconsistencia()) {
        // The target is chosen after the rules have opened or closed the fields. An account with
        // participants leads to edPartIniDeb, one with only developments to
        // edCodEmpreendimentoDeb, and one with neither to the credit account. An account marked as
        // inconsistent does not move the focus.
        QWidget *alvo = primeiroHabilitado({edPartIniDeb, edCodEmpreendimentoDeb, edCredito});
        alvo->setFocus(Qt::TabFocusReason);
    }
}

void TfrFiltroLancamentos::edCreditoExit()
{
    if (d->movendoFoco)
        return;
    const QScopedValueRollback<bool> guarda(d->movendoFoco, true);
    // The credit side copies nothing back to the debit, so the user can change the proposed credit
    // account freely and only the option that needs both accounts is recomputed.
    setControleChavesDiferentes();
    const TExitKind como = exitDe(edCredito);
    if (isBackwardExit(como) || FTipoConsulta == tcExportacaoLancViaArquivo)
        return;
    setControleParticipanteCre();
    setControleEmpreedimento(tlcCredito, edCredito);
    if (isForwardExit(como) && !edCredito->GetInconsistencia()) {
        // Same choice as on the debit side, but the last stop is the history, the next field after
        // the credit group.
        QWidget *alvo = primeiroHabilitado({edPartIniCre, edCodEmpreendimentoCre, edCodTPHI});
        alvo->setFocus(Qt::TabFocusReason);
    }
}

void TfrFiltroLancamentos::edCodEmpreendimentoDebExit()
{
    if (d->movendoFoco)
        return;
    const QScopedValueRollback<bool> guarda(d->movendoFoco, true);
    const TExitKind como = exitDe(edCodEmpreendimentoDeb);
    if (isBackwardExit(como) || FTipoConsulta == tcExportacaoLancViaArquivo)
        return;
    // The unit depends on the development just typed, so it is opened or emptied before the focus
    // target is chosen. With an account that takes units the focus goes to the unit; otherwise it
    // goes on to the credit account.
    setControleUnidadeImobiliaria(tlcDebito, edDebito, edCodEmpreendimentoDeb);
    if (isForwardExit(como)) {
        QWidget *alvo = primeiroHabilitado({edCodigoUniImobDeb, edCredito});
        alvo->setFocus(Qt::TabFocusReason);
    }
}

void TfrFiltroLancamentos::edCodEmpreendimentoCreExit()
{
    if (d->movendoFoco)
        return;
    const QScopedValueRollback<bool> guarda(d->movendoFoco, true);
    const TExitKind como = exitDe(edCodEmpreendimentoCre);
    if (isBackwardExit(como) || FTipoConsulta == tcExportacaoLancViaArquivo)
        return;
    // Repeats the debit side's step for the credit: the unit is settled first, and the focus then
    // goes to it or to the history.
    setControleUnidadeImobiliaria(tlcCredito, edCredito, edCodEmpreendimentoCre);
    if (isForwardExit(como)) {
        QWidget *alvo = primeiroHabilitado({edCodigoUniImobCre, edCodTPHI});
        alvo->setFocus(Qt::TabFocusReason);
    }
}

void TfrFiltroLancamentos::edLoteFinalExit()
{
    if (d->movendoFoco)
        return;
    // Giving up (Escape) or the window closing never complains.
    const TExitKind como = exitDe(edLoteFinal);
    if (como == TExitKind::Escape || como == TExitKind::Other || !isVisible())
        return;
    // Leaving the initial batch already copies it here, so this catches a user who erased the
    // copy.
    if (!edLoteInicial->text().isEmpty() && edLoteFinal->text().isEmpty()) {
        MessageDlgQZM(QStringLiteral("O \"Lote Final\" não poderá ser deixado em branco se o \"Lote Inicial\" for informado."),
                      mtWarning, mbOK);
        // The flag is raised only after the message, to cover the return to the edit: the exits
        // caused by putting the focus back must not copy fields or complain again.
        const QScopedValueRollback<bool> guarda(d->movendoFoco, true);
        edLoteFinal->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------

void TfrFiltroLancamentos::spOkClick()
{
    try {
        // Reports every failure by exception: no manager, no company, a database error. An empty
        // result is not a failure and comes back normally, with filtroRetirado set.
        pMontaFiltro_X();
    } catch (const std::exception &e) {
        // The screen stays open with what the user typed.
        DlgErrOk(QString::fromUtf8(e.what()));
        return;
    }
    // A filter the owner dropped (nothing found) leaves its "Filtrar" up.
    if (TfrConsultaLancamento *c = d->consulta(); c && c->spFiltrar && !d->filtroRetirado) {
        // Marks the query's button as active, so that the owner shows a filter in force. A button
        // that is not checkable is drawn pressed instead.
        if (c->spFiltrar->isCheckable())
            c->spFiltrar->setChecked(true);
        else
            c->spFiltrar->setDown(true);
    }
    // Reached also when nothing was found: the user has seen the message, the owner is back on its
    // full list, and the criteria are saved on closing for the next attempt.
    close();
}

void TfrFiltroLancamentos::spCancelarClick() { close(); }

void TfrFiltroLancamentos::spLimpaCamposClick()
{
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        // The inner edit of a combo box belongs to the combo, which is reset by index below;
        // clearing it here would take the text away from the chosen item.
        if (qobject_cast<QComboBox *>(e->parentWidget()))
            continue;
        e->clear();
        if (auto *c = qobject_cast<TEdit_Codigo_Search_QZM *>(e); c && c->PainelDescricao())
            c->PainelDescricao()->clear();
    }
    for (QComboBox *c : findChildren<QComboBox *>())
        if (c->count() > 0)
            c->setCurrentIndex(0);
    for (QCheckBox *c : findChildren<QCheckBox *>())
        c->setChecked(false);
    // The order keeps its choice; the other radio groups go back to the first item.
    for (TRadioGroup_Padrao_QZM *r : findChildren<TRadioGroup_Padrao_QZM *>())
        if (r != rgOrdem)
            r->SetItemIndex(0);
    // The chosen properties live in this field and not in a control, so the loops above do not
    // reach them.
    FFiltroImoveis.clear();

    rgOrdem->setEnabled(ckOrdenarPor->isChecked());
    // Emptying edits by code does not pass through their exit events, so the dependent rules are
    // run by hand. With blank accounts they close the participants, developments, units and the
    // different keys option.
    setControles();
    setControleParticipanteDeb();
    setControleParticipanteCre();
    setControleEmpreedimento(tlcDebito, edDebito);
    setControleEmpreedimento(tlcCredito, edCredito);
    setControleChavesDiferentes();
    setControleMEP();
    setControleExtemporaneo();
    // The export's period is the export's.
    QString ini, fim;
    // The loop above emptied the date edits although they are locked. In an export with a fixed
    // period the user could not type them again, so they are refilled from the owner.
    if (IDonoFiltroLancamentos *g = d->generico(); FTipoConsulta == tcExportacaoLancViaArquivo && g && g->FiltroPeriodoFixo(ini, fim)) {
        edDataLanInicial->setText(ini);
        edDataLanFinal->setText(fim);
    }
}

void TfrFiltroLancamentos::spCCClick()
{
    SCC->getLista(QString(), true);
    pVerificaOrdenacaoCC();
}

void TfrFiltroLancamentos::spVINCBEMClick()
{
    // The list deletes itself on closing and the QPointer then turns null, so a filled pointer
    // means a list is already open and a second one is not made.
    if (d->listaImoveis)
        return;
    auto *lista = new TfrLista_Selecao_Padrao_QZM(this);
    lista->setObjectName(QStringLiteral("frSelecaoImoveis"));
    lista->setWindowFlags(lista->windowFlags() | Qt::Window);
    lista->setAttribute(Qt::WA_DeleteOnClose);
    lista->SetTitulo(QStringLiteral("Seleção de imóveis"));
    lista->SetListaHabilitada(false);
    lista->LimpaColunas();
    const TComandoSql imoveis = imoveisRuraisFiltro(codigoMaster());
    lista->CarregaSQL(imoveis.sql(), imoveis.params, &conexaoDe(managerDoFiltro()));
    if (lista->ColunaCount() > 1) {
        // The first column gets 10 extra pixels and the second takes the rest, less 25. In a
        // window 600 wide with a first column of 80, the first becomes 90 and the second 600 - 90
        // - 25 = 485. In a narrow window the second still gets 100.
        lista->SetLarguraColuna(0, lista->LarguraColuna(0) + 10);
        lista->SetLarguraColuna(1, qMax(100, lista->width() - lista->LarguraColuna(0) - 25));
    }
    lista->ControlaVisibleGravarCarregar();
    // Marks the properties already chosen, which can work only after the rows are loaded. The list
    // is kept disabled from before the load until the marks are in place.
    lista->MarcaCodigos(FFiltroImoveis);
    lista->SetListaHabilitada(true);
    d->listaImoveis = lista;
    // This window is locked while the list is open, so the filter cannot be applied or cleared
    // halfway through a choice. The callback below has to undo both calls.
    pnCadastro_Padrao_Filho->setEnabled(false);
    tlbFiltro->setEnabled(false);
    // The window answers when it closes; nothing waits here.
    lista->Executa([this](TfrLista_Selecao_Padrao_QZM &l) {
        // Only a confirmed list replaces the chosen properties; closing it any other way keeps the
        // earlier choice. The unlocking below runs in both cases.
        if (l.ModalResult() == mrOk)
            FFiltroImoveis = l.GetCodigosMarcadosTexto();
        pnCadastro_Padrao_Filho->setEnabled(true);
        tlbFiltro->setEnabled(true);
    });
}

// ---------------------------------------------------------------------------
// Applying through the entry manager
// ---------------------------------------------------------------------------

void TfrFiltroLancamentos::escreveFiltro(TFiltroLancamentoMGR &f)
{
    // Fills f from the controls for both compositions, manager and direct. The manager's filter is
    // reused from one apply to the next, so a new criterion must be written here even when it is
    // blank, or its old value would remain.
    f.FCentroCusto = SCC->getCC()->GetCheckedItens();
    // toLongLong gives 0 for a blank text, so 0 stands for a limit that was not given. The same
    // holds for the final transaction and both keys.
    f.FTransacaoInicial = edTransacaoInicial->text().trimmed().toLongLong();
    f.FTransacaoFinal = edTransacaoFinal->text().trimmed().toLongLong();
    f.FChaveInicial = edChaveInicial->text().trimmed().toLongLong();
    f.FChaveFinal = edChaveFinal->text().trimmed().toLongLong();
    f.FLoteInicial = edLoteInicial->text();
    f.FLoteFinal = edLoteFinal->text();
    f.FDataLanInicial = edDataLanInicial->GetData();
    f.FDataLanFinal = edDataLanFinal->GetData();
    f.FLancamentoConciliados = qMax(0, rgTipoConciliacao->ItemIndex());
    f.FObservacaoPendente = edObservacao->text();
    f.FLancamentoRateados = qMax(0, rgTipoRateio->ItemIndex());
    f.FPartIniDeb = edPartIniDeb->ValorInteger();
    f.FPartFinDeb = edPartFinDeb->ValorInteger();
    f.FDebito = edDebito->ValorInteger();
    f.FCredito = edCredito->ValorInteger();
    f.FPartIniCre = edPartIniCre->ValorInteger();
    f.FPartFinCre = edPartFinCre->ValorInteger();
    f.FCodTPHI = edCodTPHI->ValorInteger();
    // The order is stored even when "Ordenar por:" is not ticked; FOrdenarPor, set further down,
    // carries the tick separately.
    f.setOrdem(rgOrdem->ItemIndex());
    f.FValorIgual = edValorIgual->GetValor();
    f.FValorMaior = edValorMaior->GetValor();
    f.FValorMenor = edValorMenor->GetValor();
    f.FComplemento = edComplemento->text();
    // The first item, or no choice, sends 0. For the others the code is found from the
    // description, because the position in the list is not the code.
    f.FTipoLanc = cbTipoLanc->currentIndex() > 0 ? TTiposLancamentos::getCodigoTipoLancamentoDesc(cbTipoLanc->currentText()) : 0;
    f.FApenasMEP = ckMetodoEquiPatrimonial->isChecked();
    // The box can hold a tick loaded from the kept criteria in a kind that does not show it, so a
    // hidden box counts as unticked. isHidden looks at the box's own state and does not depend on
    // the window being visible.
    f.FApenasLixeira = !ckSomenteLixeira->isHidden() && ckSomenteLixeira->isChecked();
    f.FCodUsu = edCodUsu->ValorInteger();
    f.FDCTO = edDCTO->text();
    f.FDCTOAte = edDCTOAte->text();
    f.FTipoFCont = qMax(0, cbTipoFCont->currentIndex());
    f.FDataDigInicial = edDataDigInicial->GetData();
    f.FDataDigFinal = edDataDigFinal->GetData();
    f.FHoraInicial = edHoraInicial->text();
    f.FHoraFinal = edHoraFinal->text();
    f.FAmbas = ckAmbas->isChecked();
    f.FFiscal = ckFiscal->isChecked();
    f.FSocietaria = ckSocietaria->isChecked();
    f.FInverteFiltroContas = ckInverteFiltroContas->isChecked();
    f.FInverteFiltroHistoricos = ckInverteFiltroHistoricos->isChecked();
    f.FDLPA = ckDLPA->isChecked();
    f.FDMPL = ckDMPL->isChecked();
    f.FDOAR = CKDOAR->isChecked();
    f.FDFC = CKDFC->isChecked();
    f.FDVA = CKDVA->isChecked();
    f.FBE = CKBE->isChecked();
    f.FLalur = ckLalur->isChecked();
    f.FLancSemFormula = ckLancSemFormula->isChecked();
    f.FTipoConsulta = FTipoConsulta;
    // Cleared on each write. Callers of the worksheet kind set the number after this call, so
    // setting it earlier would lose it.
    f.FPlanilha = 0;
    f.FApenasExtemporaneo = ckApenasLancExtemporaneo->isChecked();
    f.FDataExtemporaneo = dtDataExtemporaneo->GetData();
    f.FEmpreendimentoDeb = edCodEmpreendimentoDeb->ValorInteger();
    f.FEmpreendimentoCre = edCodEmpreendimentoCre->ValorInteger();
    f.FUnidImobDeb = edCodigoUniImobDeb->ValorInteger();
    f.FUnidImobCre = edCodigoUniImobCre->ValorInteger();
    f.FImoveisRurais = FFiltroImoveis;
    f.FOrdenarPor = ckOrdenarPor->isChecked();
    f.FChavesDiferentes = ckFiltroChavesDiferentes->isChecked();
}

void TfrFiltroLancamentos::pMontaFiltro_X()
{
    TLancamentoMGR *mgr = nullptr;
    // The worksheet kind does not use the owner's manager; it makes its own on the first apply and
    // keeps it for later ones. The others work directly on the manager whose list is on the
    // owner's screen.
    if (FTipoConsulta == tcLancamentosPlanilha) {
        if (!d->mgrPlanilha)
            d->mgrPlanilha = TLancamentoMGR::CreateMgr(this, false, false, tscNone, false, true);
        mgr = d->mgrPlanilha;
    } else {
        mgr = managerDoFiltro();
    }
    if (!mgr)
        throw std::runtime_error("A tela que abriu o filtro não tem lançamentos para filtrar.");

    // A reference, not a copy: the criteria are written into the manager itself, where
    // getFiltroLancamentoFast works from them and where FormShow later finds the chosen
    // properties.
    TFiltroLancamentoMGR &f = mgr->FFiltroLancamento;
    escreveFiltro(f);

    // The accounts are validated before their type is read below, so that the chart of accounts
    // given by each edit belongs to the code now typed. Blank accounts have nothing to look up.
    if (!edDebito->IsBlank())
        edDebito->Validar();
    if (!edCredito->IsBlank())
        edCredito->Validar();

    if (FTipoConsulta == tcLancamentosPlanilha) {
        // In this kind the company edit holds the worksheet number. It is written after
        // escreveFiltro, which sets the field to 0.
        f.FPlanilha = FEditMaster ? FEditMaster->ValorInteger() : 0;
    } else if (FTipoConsulta == tcLixeiraLancamentos) {
        f.FUsuarioExclusao = edUsuarioExclusao->ValorInteger();
        // The screen has a single deletion date, which serves as both ends of the range: 10/03
        // typed means from 10/03 to 10/03, that one day.
        f.FDataExclusaoInicial = edDataExclusao->GetData();
        f.FDataExclusaoFinal = edDataExclusao->GetData();
        f.FHoraExclusao = edHoraExclusao->text();
    }

    // Both types must be in the filter before the statement is composed on the next step.
    f.FTipoContaContabilDeb = GetRetornaTipoConta(f.FDebito, edDebito->GetCodigoPlanoContas());
    f.FTipoContaContabilCre = GetRetornaTipoConta(f.FCredito, edCredito->GetCodigoPlanoContas());

    const TComandoSql cmd = mgr->getFiltroLancamentoFast(true, false, true, false);
    entregaComando(cmd, true);

    if (!f.FAgrupar.trimmed().isEmpty())
        MessageDlgQZM(QStringLiteral("Os lançamentos filtrados estão agrupados."), mtInformation, mbOK);
}

// Runs (or hands over) a statement on the owner's list. doManager: the road
// of "Aplicar" (the empty list's removal gets this screen as sender);
// otherwise the direct composition's (no sender).
void TfrFiltroLancamentos::entregaComando(const TComandoSql &cmd, bool doManager)
{
    QObject *sender = doManager ? static_cast<QObject *>(this) : nullptr;
    // Lowered before each delivery, because spOkClick reads it afterwards to decide whether the
    // owner's button should show an active filter.
    d->filtroRetirado = false;
    // The export goes to the interface branch even when the owner is the entry query, so it needs
    // an owner that implements IDonoFiltroLancamentos.
    if (TfrConsultaLancamento *c = d->consulta(); c && c->FLancamentoDAO && FTipoConsulta != tcExportacaoLancViaArquivo) {
        TLancamentoMGR *m = c->FLancamentoDAO;
        std::exception_ptr erro;
        try {
            // An empty statement would leave nothing to run, so it becomes an error message about
            // the company. It is thrown inside the try so that the check of the list below still
            // happens.
            if (cmd.isEmpty())
                throw std::runtime_error("Informe a empresa dos lançamentos a filtrar.");
            m->CommandText(cmd);
            c->SetRegistrosFiltrados(true, QString());
        } catch (...) {
            // The exception is held back, not swallowed: the list is examined first and the error
            // is thrown again at the end. If the old list still has rows, it stays as it is and
            // the user sees only the error.
            erro = std::current_exception();
        }
        // Even after an error the list is looked at: an empty one goes back
        // to the owner's full list.
        if (m->DataSet().FieldCount() == 0 || m->IsEmpty()) {
            MessageDlgQZM(msgNenhumRegistro(), mtInformation, mbOK);
            // Set before the owner removes the filter, so spOkClick leaves the query's button up.
            // The call below takes the owner back to its full list.
            d->filtroRetirado = true;
            c->spRetirarFiltroClick(sender);
        }
        if (erro)
            std::rethrow_exception(erro);
        return;
    }
    IDonoFiltroLancamentos *g = d->generico();
    if (!g)
        throw std::runtime_error("A tela que abriu o filtro não recebe lançamentos filtrados.");
    // The owner runs the statement and answers whether it found records. The export ignores that
    // answer, so an empty result there gives no message and keeps the filter.
    const bool temRegistros = g->FiltroAplicar(cmd);
    if (FTipoConsulta != tcExportacaoLancViaArquivo && !temRegistros) {
        MessageDlgQZM(msgNenhumRegistro(), mtInformation, mbOK);
        d->filtroRetirado = true;
        // A worksheet owner gets a null sender on either route; the others get this screen when
        // the filter came from "Aplicar".
        g->FiltroRetirar(FTipoConsulta == tcLancamentosPlanilha ? nullptr : sender);
    }
}

// ---------------------------------------------------------------------------
// The screen's own composition of the statement
// ---------------------------------------------------------------------------

QString TfrFiltroLancamentos::getNomeTabelasLancamentos() const { return tabelaFiltroDireto(FTipoConsulta); }

QString TfrFiltroLancamentos::getJoinTabelas() const { return joinsFiltroDireto(FTipoConsulta); }

TEscopoFiltroDireto TfrFiltroLancamentos::escopoDireto() const
{
    TEscopoFiltroDireto e;
    e.empresa = codigoMaster();
    if (FSeleceionaFiliais) {
        // Set whenever the screen was opened with a branch selector, even if no branch is ticked.
        // That keeps a selector with an empty choice apart from an owner that does not work by
        // branches.
        e.porFiliais = true;
        e.filiais = TFiltroLancamentoMGR::listaCodigos(FSeleceionaFiliais->getCheckedItens(), QStringLiteral("filiais"));
    }
    return e;
}

TComandoSql TfrFiltroLancamentos::getWhereTabelas()
{
    // A fresh filter carrying only the query kind and the worksheet number, so the result
    // restricts the scope and leaves out the criteria typed on the screen.
    TFiltroLancamentoMGR f;
    f.FTipoConsulta = FTipoConsulta;
    f.FPlanilha = FEditMaster ? FEditMaster->ValorInteger() : 0;
    return escopoFiltroDireto(f, escopoDireto());
}

TComandoSql TfrFiltroLancamentos::MontaFiltroDireto()
{
    // Works on a local filter, so composing this way leaves the criteria stored in the owner's
    // manager as they were. From the manager it borrows only the connection.
    TFiltroLancamentoMGR f;
    escreveFiltro(f);
    if (FTipoConsulta == tcLancamentosPlanilha)
        f.FPlanilha = FEditMaster ? FEditMaster->ValorInteger() : 0;
    return MontaFiltroLancamentoDireto(f, conexaoDe(managerDoFiltro()), escopoDireto());
}

// false marks the direct route, so an owner that has to drop an empty filter gets no sender.
// Exceptions pass on to the caller; the message box belongs to spOkClick alone.
void TfrFiltroLancamentos::pMontaFiltro() { entregaComando(MontaFiltroDireto(), false); }

// ---------------------------------------------------------------------------
// Unit
// ---------------------------------------------------------------------------

void uFiltroLancamentos_Initialization()
{
    // Makes the screen known under its class name. It must run once before anyone asks for the
    // class by name, and the finalization below takes the same name out again.
    RegisterClass<TfrFiltroLancamentos>(QString::fromLatin1(kClasseFiltro));
    // The entry query's "Manter filtro" starts off in every session.
    TLancamentoMGR::FSalvaFazFiltro = false;
}

void uFiltroLancamentos_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseFiltro)); }

} // namespace zorv
