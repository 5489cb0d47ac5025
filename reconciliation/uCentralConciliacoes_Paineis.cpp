// The panels of the reconciliation centre: tool bar, grid columns, the totals
// at the left of the bottom, the balance bar, the legend and the menus. The
// pictures of the states and of the account natures are drawn here too, so
// the grid and the legend show the same ones.

#include "reconciliation/uCentralConciliacoes.h"

#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The colour of each state's picture: stored states plain, states of the
// open centre lighter, blocked grey.
QColor corEstadoCentral(int estado)
{
    // State 6 and any number outside 0 to 5 fall through to the default grey, so an unexpected
    // state still gets a valid brush.
    switch (estado) {
    case 0: return QColor(0x1b, 0x7f, 0x3b);
    case 1: return QColor(0xb3, 0x26, 0x1e);
    case 2: return QColor(0xd9, 0x8c, 0x00);
    case 3: return QColor(0x5c, 0xc2, 0x7a);
    case 4: return QColor(0xf0, 0x6b, 0x5f);
    case 5: return QColor(0xff, 0xc1, 0x3d);
    default: return QColor(0x80, 0x80, 0x80);
    }
}

// Draws the picture on a 16 by 16 pixmap in two layers: a disc whose fill and outline tell stored
// from marked, then a white glyph. A state and its marked twin, three higher, share the glyph: 0
// and 3 a tick, 1 and 4 a cross, 2 and 5 an exclamation mark, the rest a padlock.
QIcon iconeEstadoCentral(int estado)
{
    QPixmap pm(16, 16);
    // A new QPixmap starts with undefined pixels; without this fill the corners outside the disc
    // could show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(corEstadoCentral(estado));
    // Marked states (3 to 5) get a black outline, the others a darker shade of their own fill, so
    // the two families differ by more than brightness.
    p.setPen(QPen(estado >= 3 && estado <= 5 ? Qt::black : corEstadoCentral(estado).darker(140), 1));
    // The half-pixel offsets suit the 1-pixel pen: the rectangle runs from 1.5 to 14.5, so the
    // stroke covers 1 to 15 and stays inside the pixmap.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 2));
    if (estado == 0 || estado == 3) {
        p.drawLine(QPointF(4.5, 8), QPointF(7, 10.5));
        p.drawLine(QPointF(7, 10.5), QPointF(11.5, 5));
    } else if (estado == 1 || estado == 4) {
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else if (estado == 2 || estado == 5) {
        p.drawLine(QPointF(8, 4.5), QPointF(8, 9));
        p.drawPoint(QPointF(8, 11.5));
    } else {
        p.drawRect(QRectF(5, 7.5, 6, 4));
        // Qt counts arc angles in sixteenths of a degree from three o'clock, counter-clockwise:
        // 180 * 16 is the upper half circle, the padlock's shackle over the body drawn above.
        p.drawArc(QRectF(6, 4, 4, 6), 0, 180 * 16);
    }
    return QIcon(pm);
}

// Nature pictures: 0 debit side of a debit-natured account, 1 debit side of a
// credit-natured one, 2 and 3 the same on the credit side.
QIcon iconeNaturezaCentral(int indice)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The index packs two choices: its half gives the side, its parity the nature. Index 3 is
    // neither below 2 nor even, so it is the credit side of a credit-natured account, a blue arrow
    // pointing left.
    const bool debito = indice < 2;
    const bool credora = indice % 2 == 1;
    p.setBrush(credora ? QColor(0x2f, 0x5f, 0xb3) : QColor(0x3d, 0x8b, 0x3d));
    p.setPen(Qt::NoPen);
    QPainterPath seta;
    if (debito) {   // pointing right: money coming in
        seta.moveTo(2, 5); seta.lineTo(9, 5); seta.lineTo(9, 2); seta.lineTo(14, 8);
        seta.lineTo(9, 14); seta.lineTo(9, 11); seta.lineTo(2, 11);
    } else {
        // The mirror of the arrow above, with every x replaced by 16 - x: 2 becomes 14, 9 becomes
        // 7 and 14 becomes 2. A change to one shape has to be carried to the other.
        seta.moveTo(14, 5); seta.lineTo(7, 5); seta.lineTo(7, 2); seta.lineTo(2, 8);
        seta.lineTo(7, 14); seta.lineTo(7, 11); seta.lineTo(14, 11);
    }
    seta.closeSubpath();
    p.drawPath(seta);
    return QIcon(pm);
}

const QStringList &legendasEstadoCentral()
{
    // The position is the state number, 0 to 6. montaPainelLegenda pairs these texts with the
    // pictures of imagensCentral by index alone, so both lists must keep the same order.
    static const QStringList l{QStringLiteral("Conciliado na base"),     QStringLiteral("Desconciliado na base"),
                               QStringLiteral("Pendente na base"),       QStringLiteral("Conciliado no processo"),
                               QStringLiteral("Desconciliado no processo"), QStringLiteral("Pendente no processo"),
                               QStringLiteral("Bloqueado para conciliação")};
    return l;
}

const QStringList &legendasNaturezaCentral()
{
    // Same order as the indices of iconeNaturezaCentral: debit side first, and within a side the
    // debit-natured account first.
    static const QStringList l{QStringLiteral("Conta a débito (Devedora)"), QStringLiteral("Conta a débito (Credora)"),
                               QStringLiteral("Conta a crédito (Devedora)"), QStringLiteral("Conta a crédito (Credora)")};
    return l;
}

// The state pictures, by state. A side marked pending in the centre shows the
// pending picture (its red text tells it apart from one stored pending).
QList<QIcon> ImageListConciliacao()
{
    // All seven slots are filled, slot 5 included, so a state can index the list directly and the
    // natures start at 7 once the lists are joined.
    QList<QIcon> out;
    for (int e = 0; e <= 6; ++e)
        out << iconeEstadoCentral(e == 5 ? 2 : e);
    return out;
}

QList<QIcon> ImageListNaturezas()
{
    QList<QIcon> out;
    for (int n = 0; n < 4; ++n)
        out << iconeNaturezaCentral(n);
    return out;
}

// The grid's pictures: the states (0..6), then the natures (7..10).
QList<QIcon> imagensCentral()
{
    // grGridMostraDadoImagem adds a fixed 7 to reach the natures; another state picture would
    // shift them and that constant must follow.
    return ImageListConciliacao() + ImageListNaturezas();
}

} // namespace

// Builds the centre's own tool bar and trims the inherited one. The inherited buttons,
// tbBarraConsulta and layoutTela must already exist, and montaMenus has to run later because it
// hangs its menu on spExibir.
void TfrCentralConciliacoes::montaBarraRazao()
{
    tbBarraRazao = new Toolbar(this);
    tbBarraRazao->setObjectName(QStringLiteral("tbBarraRazao"));
    btIniciar = tbBarraRazao->AddButton(QStringLiteral("btIniciar"), QStringLiteral("Aplicar"),
                                        QStringLiteral("Aplicar alterações (F12)"), QStyle::SP_DialogSaveButton);
    btComentario = tbBarraRazao->AddButton(QStringLiteral("btComentario"), QStringLiteral("Observações"),
                                           QStringLiteral("Observações do lado pendente"),
                                           QStyle::SP_FileDialogInfoView);
    spExibir = tbBarraRazao->AddButton(QStringLiteral("spExibir"), QStringLiteral("Exibir"),
                                       QStringLiteral("Lançamentos exibidos"), QStyle::SP_FileDialogListView);
    // InstantPopup makes a plain click open the menu that montaMenus attaches, so spExibir needs
    // no clicked handler.
    spExibir->setPopupMode(QToolButton::InstantPopup);
    // A disabled QToolButton emits no clicked, so btIniciarClick cannot be reached from the button
    // until something enables it.
    btIniciar->setEnabled(false);
    btComentario->setEnabled(false);
    connect(btIniciar, &QToolButton::clicked, this, [this] { btIniciarClick(); });
    // Marking a side pending opens no dialog here: notes are written elsewhere.
    btComentario->hide();
    // Index 1 places the bar right after the first item of layoutTela.
    layoutTela->insertWidget(1, tbBarraRazao);

    // What the centre does not offer: the base's register, delete, filter and
    // print buttons (F12 applies here, it does not filter).
    for (QToolButton *b : {spNovo, spEditar, spExcluir, spExcluirTodos, spFiltrar, spFiltroRapido, spImpressora})
        b->hide();
    // Hiding the button is not relied on to free its key: the empty sequence takes the shortcut
    // off, so F12 is left to applying, as the hint of btIniciar says.
    tbBarraConsulta->SetKey(spFiltrar, QKeySequence());
    spAtualizar->setText(QStringLiteral("Atualizar"));
    tbBarraConsulta->SetHint(spAtualizar, QStringLiteral("Atualizar a visualização da central"));
}

// Defines the grid's columns from one table, then the format, pictures and selection mode. The
// rest of the class finds columns by the field names given here, so renaming one means changing
// grGridMostraDado, grGridMostraDadoImagem and the title and copy handlers too.
void TfrCentralConciliacoes::montaColunasGrade()
{
    struct Col {
        const char *campo;
        const char *caption;
        int largura;
    };
    // The order of the rows is the order of the columns on screen. Captions carry accents and are
    // decoded as UTF-8 below; field names are plain ASCII.
    static const Col cols[] = {
        {"BDCODEMP", "Empresa", 60},       {"BDCHAVE", "Chave", 80},         {"BDDATA", "Data", 80},
        {"BDDCTO", "Documento", 90},       {"BDDEBITO", "Débito", 60},       {"BDCODTERCEIROD", "Participante D", 90},
        {"BDCREDITO", "Crédito", 60},      {"BDCODTERCEIROC", "Participante C", 90},
        {"BDCODTPHI", "Histórico", 60},    {"BDCOMPL", "Complemento", 300},  {"BDVALOR", "Valor", 100},
        {"BDDEBCRE", "D/C", 40},           {"BDCONCILIADO", "Conciliado", 70}, {"BDSALDO", "Saldo", 110},
    };
    grGrid->ClearColunas();
    for (const Col &c : cols)
        grGrid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.caption), c.largura);
    // BDSALDO gets no format here because grGridMostraDado writes its text through FormataValor,
    // with the chosen sign style.
    grGrid->SetColunaFormato(grGrid->GetColunaPorNome(QStringLiteral("BDVALOR")), QStringLiteral("#,##0.00"));
    grGrid->SetImagens(imagensCentral());
    grGrid->SetMultiSelecao(true);
    // Sorting is the centre's own (a reload in the chosen order).
    grGrid->SetOrdenaTitulo(false);
    FAbreConsultaOrdenadaTitle = false;
    grGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Creates a caption and its amount side by side and files the amount in m_valores under nome, the
// key setValor uses. A pair takes two columns, so callers step by two: coluna 4 puts the caption
// in 4 and the amount in 5. A nome must be unique across both panels, since a second insert would
// replace the first label and leave it without updates.
QLabel *TfrCentralConciliacoes::rotulo(QFrame *painel, QGridLayout *grade, int linha, int coluna,
                                       const QString &caption, const QString &nome)
{
    auto *lb = new QLabel(caption, painel);
    // The "lb" prefix is a contract with ValorRotulo, which finds the caption again by this object
    // name.
    lb->setObjectName(QStringLiteral("lb") + nome);
    auto *valor = new QLabel(QStringLiteral("0,00"), painel);
    valor->setObjectName(QStringLiteral("lbValor") + nome);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setMinimumWidth(70);
    grade->addWidget(lb, linha, coluna);
    grade->addWidget(valor, linha, coluna + 1);
    m_valores.insert(nome, valor);
    return valor;
}

void TfrCentralConciliacoes::montaPainelTotais()
{
    pnTotais = new QFrame(pnCliente);
    pnTotais->setObjectName(QStringLiteral("pnTotais"));
    pnTotais->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(pnTotais);
    g->setContentsMargins(6, 3, 6, 3);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(1);
    rotulo(pnTotais, g, 0, 0, QStringLiteral("Débito:"), QStringLiteral("Debito"));
    rotulo(pnTotais, g, 0, 2, QStringLiteral("Crédito:"), QStringLiteral("Credito"));
    // Both panels show a "Diferença:", so the names differ: DiferencaTotais here, DiferencaSaldo
    // in montaPainelSaldos.
    QLabel *dif = rotulo(pnTotais, g, 0, 4, QStringLiteral("Diferença:"), QStringLiteral("DiferencaTotais"));
    dif->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    // A count, not an amount, so the "0,00" that rotulo starts with is replaced at once.
    rotulo(pnTotais, g, 0, 6, QStringLiteral("Quantidade:"), QStringLiteral("QuantidadeCentral"))
        ->setText(QStringLiteral("0"));
    rotulo(pnTotais, g, 1, 0, QStringLiteral("Lançamentos selecionados:"), QStringLiteral("Selecionados"))
        ->setText(QStringLiteral("0"));
    rotulo(pnTotais, g, 1, 2, QStringLiteral("Soma dos lançamentos selecionados:"), QStringLiteral("SomaSelecionados"));
    // Column 8 lies past the last pair, in 6 and 7, and soaks up the spare width so the pairs stay
    // together on the left.
    g->setColumnStretch(8, 1);
    lbQuantidade->hide();
    layoutCliente->addWidget(pnTotais);
}

// Row 0 holds five pairs in columns 0 to 9, the layout CentralizaCampos counts on when it widens
// the amount columns; row 1 reuses the first four columns. AtualizaRotulos and
// AtualizaRotulosEstado fill the amounts.
void TfrCentralConciliacoes::montaPainelSaldos()
{
    pnSaldos = new QFrame(pnCliente);
    pnSaldos->setObjectName(QStringLiteral("pnSaldos"));
    pnSaldos->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(pnSaldos);
    g->setContentsMargins(6, 3, 6, 3);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(1);
    rotulo(pnSaldos, g, 0, 0, QStringLiteral("Saldo anterior:"), QStringLiteral("SaldoAnterior"));
    rotulo(pnSaldos, g, 0, 2, QStringLiteral("Saldo a conciliar:"), QStringLiteral("SaldoAConciliar"));
    rotulo(pnSaldos, g, 0, 4, QStringLiteral("Saldo conciliação:"), QStringLiteral("SaldoConciliacao"));
    rotulo(pnSaldos, g, 0, 6, QStringLiteral("Saldo pendente:"), QStringLiteral("SaldoPendente"));
    rotulo(pnSaldos, g, 0, 8, QStringLiteral("Saldo atual:"), QStringLiteral("SaldoAtual"));
    rotulo(pnSaldos, g, 1, 0, QStringLiteral("Saldo em aberto:"), QStringLiteral("SaldoEmAberto"));
    rotulo(pnSaldos, g, 1, 2, QStringLiteral("Diferença:"), QStringLiteral("DiferencaSaldo"));
    layoutCliente->addWidget(pnSaldos);
}

void TfrCentralConciliacoes::montaPainelLegenda()
{
    pnLegenda = new QFrame(pnCliente);
    pnLegenda->setObjectName(QStringLiteral("pnLegenda"));
    auto *g = new QGridLayout(pnLegenda);
    g->setContentsMargins(6, 2, 6, 2);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(1);
    // Seven states and four natures give eleven pictures, one for each caption joined below; at(i)
    // requires the picture list to be at least as long as the captions.
    const QList<QIcon> imagens = imagensCentral();
    QStringList captions = legendasEstadoCentral();
    captions += legendasNaturezaCentral();
    // Six panels across: the seven states then the four natures.
    for (int i = 0; i < captions.size(); ++i) {
        auto *cx = new QWidget(pnLegenda);
        auto *h = new QHBoxLayout(cx);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        auto *pic = new QLabel(cx);
        pic->setPixmap(imagens.at(i).pixmap(16, 16));
        auto *item = new QLabel(captions.at(i), cx);
        item->setObjectName(QStringLiteral("lbLegenda%1").arg(i));
        h->addWidget(pic);
        h->addWidget(item, 1);
        // Fills row by row: item 8, the second nature, goes to row 1, column 2.
        g->addWidget(cx, i / 6, i % 6);
        m_legendas.insert(captions.at(i), item);
    }
    layoutCliente->addWidget(pnLegenda);
}

// Builds the view menu and the two context menus. spExibir and grGrid must exist by now, as the
// menus are attached to them at once.
void TfrCentralConciliacoes::montaMenus()
{
    pmExibirLancamentos = new QMenu(this);
    pmExibirLancamentos->setObjectName(QStringLiteral("pmExibirLancamentos"));
    miConciliados = pmExibirLancamentos->addAction(QStringLiteral("Conciliados"));
    miNaoConciliados = pmExibirLancamentos->addAction(QStringLiteral("Não conciliados"));
    miPendentes = pmExibirLancamentos->addAction(QStringLiteral("Pendentes"));
    for (QAction *a : {miConciliados, miNaoConciliados, miPendentes}) {
        a->setCheckable(true);
        // triggered fires on the user's choice but not on setChecked, so code can set the ticks
        // without running pmExibirLancamentosClick.
        connect(a, &QAction::triggered, this, [this] { pmExibirLancamentosClick(); });
    }
    spExibir->setMenu(pmExibirLancamentos);

    pmOpcoes = new QMenu(this);
    pmOpcoes->setObjectName(QStringLiteral("pmOpcoes"));
    pmOpcoesTodos = new QMenu(this);
    pmOpcoesTodos->setObjectName(QStringLiteral("pmOpcoesTodos"));
    // One row per menu; the flag tells MarcarLinhas whether to act on the selected rows or on all.
    const struct {
        QMenu *menu;
        const char *captions[3];
        bool selecionados;
    } menus[] = {
        {pmOpcoes, {"Conciliar os selecionados", "Desconciliar os selecionados", "Inverter conciliação dos selecionados"}, true},
        {pmOpcoesTodos, {"Conciliar todos", "Desconciliar todos", "Inverter conciliação"}, false},
    };
    // Paired with the captions by position: caption 1 of either menu sends Desconciliar.
    // Reordering one list means reordering the other.
    const TComandoConciliacao comandos[] = {TComandoConciliacao::Conciliar, TComandoConciliacao::Desconciliar,
                                            TComandoConciliacao::Inverter};
    for (const auto &m : menus)
        for (int i = 0; i < 3; ++i) {
            QAction *a = m.menu->addAction(QString::fromUtf8(m.captions[i]));
            // Copied into locals and captured by value because the action fires long after the
            // loop variables are gone.
            const TComandoConciliacao cmd = comandos[i];
            const bool sel = m.selecionados;
            connect(a, &QAction::triggered, this, [this, cmd, sel] { MarcarLinhas(cmd, sel); });
        }
    // Without this policy the grid would not emit customContextMenuRequested.
    grGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A single selected row still opens the menu for all rows; the one for selected rows needs
        // at least two.
        QMenu *m = grGrid->GetLinhasSelecionadas().size() > 1 ? pmOpcoes : pmOpcoesTodos;
        // A scroll area reports the position in viewport coordinates, hence the mapping through
        // viewport() and not the grid itself.
        m->popup(grGrid->viewport()->mapToGlobal(pos));
    });
}

void TfrCentralConciliacoes::CentralizaCampos()
{
    // Legend items share the width in sixths, balance items in fifths, when
    // there is room for their texts.
    if (pnLegenda && pnLegenda->width() / 6 > 155)
        if (auto *g = qobject_cast<QGridLayout *>(pnLegenda->layout()))
            for (int c = 0; c < 6; ++c)
                g->setColumnMinimumWidth(c, pnLegenda->width() / 6 - 12);
    // Integer division decides: 1030 pixels give 206, the first share accepted, and each amount
    // column gets 206 - 130 = 76, just over the 70 that rotulo sets. At 1100 the share is 220 and
    // the column 90. Only the odd columns, which hold the amounts, are widened.
    if (pnSaldos && pnSaldos->width() / 5 >= 206)
        if (auto *g = qobject_cast<QGridLayout *>(pnSaldos->layout()))
            for (int c = 0; c < 10; c += 2)
                g->setColumnMinimumWidth(c + 1, pnSaldos->width() / 5 - 130);
}

} // namespace zorv
