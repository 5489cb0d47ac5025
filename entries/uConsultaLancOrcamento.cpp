/*
 * Lists a company's budget lines for one year and shows, under the grid, the current line's twelve
 * months as budgeted, realised, still to realise and percentage. SetDAOFactory takes its filter
 * from the budget screen that opened the list, when there is one, and keeps that screen in m_tela.
 * Row moves, deletions and filter changes end in SetPainelOrcamento, which reads the current row
 * and calls a stored procedure for the realised amounts, so a refresh costs a database call.
 * EscolheRegistro hands the chosen row's cost centre and book back through m_tela.
 */
#include "entries/uConsultaLancOrcamento.h"

#include "entries/TZORV_EMPRESAS_TORCMGR.h"
#include "entries/uLancamentoOrcamento.h"
#include "platform/accounting/OrcamentoRealizado.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/StoredProcedures.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace zorv {

namespace {

// The month captions of the summary ("Feveiro" is how the panel has always
// spelt it).
const QStringList &uConsultaLancOrcamento_Meses()
{
    // Built on the first call and kept until the program ends, so returning a reference is valid.
    // Index 0 is January, the same order as the month arrays of the panel.
    static const QStringList nomes{QStringLiteral("Janeiro"),  QStringLiteral("Feveiro"),  QStringLiteral("Março"),
                                   QStringLiteral("Abril"),    QStringLiteral("Maio"),     QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),    QStringLiteral("Agosto"),   QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"),  QStringLiteral("Novembro"), QStringLiteral("Dezembro")};
    return nomes;
}

// realizado × 100 ÷ orcado, 0 without a budget, with two places.
QString uConsultaLancOrcamento_Percentual(Currency realizado, Currency orcado)
{
    // Guards the division below: a month or total with no budget shows 0,00 even when something
    // was realised.
    if (orcado == Currency())
        return QStringLiteral("0,00");
    // Both raw values carry the same scale, so it cancels out and no conversion is needed: 250,00
    // realised of a 1.000,00 budget gives 25,00. Working in double also keeps the multiplication
    // by 100 from overflowing an integer.
    const double p = double(realizado.raw()) * 100.0 / double(orcado.raw());
    // QString::number writes a point and no thousands separator, so swapping that one character is
    // enough: 1234.5 becomes 1234,50.
    return QString::number(p, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Changes just the text colour on a copy of the label's palette, so its other colours stay.
// Setting a default QPalette undoes it, as SetPainelOrcamento does when no row is listed.
void uConsultaLancOrcamento_Cor(QLabel *lb, const QColor &cor)
{
    QPalette pal = lb->palette();
    pal.setColor(QPalette::WindowText, cor);
    lb->setPalette(pal);
}

// The hourglass while the routine runs, restored on every way out.
struct uConsultaLancOrcamento_Ampulheta {
    // Qt keeps override cursors on a stack, so each set here must be matched by exactly one
    // restore in the destructor.
    uConsultaLancOrcamento_Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~uConsultaLancOrcamento_Ampulheta() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and pop an override that belongs to someone
    // else.
    uConsultaLancOrcamento_Ampulheta(const uConsultaLancOrcamento_Ampulheta &) = delete;
    uConsultaLancOrcamento_Ampulheta &operator=(const uConsultaLancOrcamento_Ampulheta &) = delete;
};

} // namespace

TfrConsultaLancOrcamento::TfrConsultaLancOrcamento(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaLancOrcamento"));
    setWindowTitle(QStringLiteral("Consulta de orçamentos"));
    resize(1280, 600);
    spRetirarFiltroCC = AddBotao(QStringLiteral("spRetirarFiltroCC"), QStringLiteral("Retirar filtro c.c."),
                                 QStringLiteral("Retirar filtro cc"),
                                 style()->standardIcon(QStyle::SP_DialogResetButton));
    connect(spRetirarFiltroCC, &QToolButton::clicked, this, [this] { spRetirarFiltroCCClick(); });
    // Has to run before anything reaches SetPainelOrcamento or CentralizaPainel, since both use
    // the labels and frames created here without checking them.
    montaPainelSaldo();

    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int) { SetPainelOrcamento(); });
    // Listens to the key's release, so holding an arrow down does not by itself run the stored
    // procedure for each row passed. Home and End count just with Ctrl; without it they leave the
    // panel as it is.
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int key, Qt::KeyboardModifiers mods) {
        const bool ctrl = mods & Qt::ControlModifier;
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
            (ctrl && (key == Qt::Key_Home || key == Qt::Key_End)))
            SetPainelOrcamento();
    });
    // The navigation buttons move the row (the base's handlers) and then
    // only refresh the panel.
    for (QToolButton *b : {spPrimeiro, spAnterior, spProximo, spUltimo})
        connect(b, &QToolButton::clicked, this, [this] { SetPainelOrcamento(); });
}

TfrConsultaLancOrcamento::~TfrConsultaLancOrcamento() = default;

// Builds the summary as a grid: column 0 holds the captions and columns 1 to 12 the months; row 0
// is the account, row 1 the month names, rows 2 to 5 the figures and row 6 the totals. March,
// index 2, therefore sits in column 3. The group box is put in no layout of pnSaldoPai, which is
// why CentralizaPainel has to place it by hand.
void TfrConsultaLancOrcamento::montaPainelSaldo()
{
    pnSaldoPai = new QFrame(pnCliente);
    pnSaldoPai->setObjectName(QStringLiteral("pnSaldoPai"));
    pnSaldoPai->setMinimumHeight(200);
    pnSaldoFilho = new QGroupBox(QStringLiteral("Resumo do período"), pnSaldoPai);
    pnSaldoFilho->setObjectName(QStringLiteral("pnSaldoFilho"));
    auto *g = new QGridLayout(pnSaldoFilho);
    g->setHorizontalSpacing(8);
    // Labels are created as children of pnSaldoFilho, so Qt deletes them with it and the member
    // pointers own nothing.
    auto novo = [this](const char *nome, const QString &texto, Qt::Alignment alinhamento = Qt::AlignRight) {
        auto *lb = new QLabel(texto, pnSaldoFilho);
        lb->setObjectName(QString::fromLatin1(nome));
        lb->setAlignment(alinhamento | Qt::AlignVCenter);
        return lb;
    };
    // Turns a zero-based month into a two-digit suffix: "lbRea" with m = 2 gives lbRea03. The
    // returned bytes are a temporary, valid until the end of the statement that calls novo, which
    // copies the name.
    auto nomeMes = [](const char *prefixo, int m) {
        return QStringLiteral("%1%2").arg(QString::fromLatin1(prefixo)).arg(m + 1, 2, 10, QLatin1Char('0')).toLatin1();
    };
    lbConta = novo("lbConta", QString(), Qt::AlignLeft);
    g->addWidget(lbConta, 0, 0, 1, 13);
    lbOrcado = novo("lbOrcado", QStringLiteral("Orçado"), Qt::AlignLeft);
    lbRealizado = novo("lbRealizado", QStringLiteral("Realizado"), Qt::AlignLeft);
    lbARealizar = novo("lbARealizar", QStringLiteral("A Realizar"), Qt::AlignLeft);
    lbPercentual = novo("lbPercentual", QStringLiteral("%"), Qt::AlignLeft);
    g->addWidget(lbOrcado, 2, 0);
    g->addWidget(lbRealizado, 3, 0);
    g->addWidget(lbARealizar, 4, 0);
    g->addWidget(lbPercentual, 5, 0);
    const QString zero = QStringLiteral("0,00");
    for (int m = 0; m < 12; ++m) {
        const auto i = std::size_t(m);
        lbNomeMes[i] = novo(nomeMes("lbNomeMes", m).constData(), uConsultaLancOrcamento_Meses().at(m));
        lbOrc[i] = novo(nomeMes("lbOrc", m).constData(), zero);
        lbRea[i] = novo(nomeMes("lbRea", m).constData(), zero);
        lbFalta[i] = novo(nomeMes("lbFalta", m).constData(), zero);
        lbPer[i] = novo(nomeMes("lbPer", m).constData(), zero);
        QFont f = lbNomeMes[i]->font();
        f.setBold(true);
        lbNomeMes[i]->setFont(f);
        g->addWidget(lbNomeMes[i], 1, m + 1);
        g->addWidget(lbOrc[i], 2, m + 1);
        g->addWidget(lbRea[i], 3, m + 1);
        g->addWidget(lbFalta[i], 4, m + 1);
        g->addWidget(lbPer[i], 5, m + 1);
    }
    lbTitTotOrcado = novo("lbTitTotOrcado", QStringLiteral("Total Orçado"), Qt::AlignLeft);
    lbTitTotRealizado = novo("lbTitTotRealizado", QStringLiteral("Total Realizado"), Qt::AlignLeft);
    lbTitTotArealizar = novo("lbTitTotArealizar", QStringLiteral("Total a Realizar"), Qt::AlignLeft);
    lbTitTotPer = novo("lbTitTotPer", QStringLiteral("%"), Qt::AlignLeft);
    lbTotOrcado = novo("lbTotOrcado", zero);
    lbTotRealizado = novo("lbTotRealizado", zero);
    lbTotArealizar = novo("lbTotArealizar", zero);
    lbTotPer = novo("lbTotPer", zero);
    auto *totais = new QHBoxLayout;
    for (auto [titulo, valor] : {std::pair{lbTitTotOrcado, lbTotOrcado}, std::pair{lbTitTotRealizado, lbTotRealizado},
                                 std::pair{lbTitTotArealizar, lbTotArealizar}, std::pair{lbTitTotPer, lbTotPer}}) {
        totais->addWidget(titulo);
        totais->addSpacing(6);
        totais->addWidget(valor);
        totais->addSpacing(24);
    }
    totais->addStretch(1);
    g->addLayout(totais, 6, 0, 1, 13);
    pnSaldoFilho->adjustSize();
    layoutCliente->addWidget(pnSaldoPai);
}

// The owner is either the budget screen itself or one of its edits; for an edit the parent chain
// is climbed until the screen turns up. Returns null for any other owner, and callers must allow
// for that.
TfrLancamentoOrcamento *TfrConsultaLancOrcamento::procuraTelaOrcamento() const
{
    QObject *dono = parent();
    if (auto *tela = qobject_cast<TfrLancamentoOrcamento *>(dono))
        return tela;
    // An edit of the budget screen: the screen is the edit's owner (through
    // the panels that hold it).
    if (qobject_cast<QLineEdit *>(dono)) {
        for (QObject *o = dono->parent(); o; o = o->parent())
            if (auto *tela = qobject_cast<TfrLancamentoOrcamento *>(o))
                return tela;
    }
    return nullptr;
}

// Finds the opening screen first, because the filter, the window title and the return field all
// depend on it. Then it creates the manager, runs the query and hands the manager to the base.
TDAOFactory *TfrConsultaLancOrcamento::SetDAOFactory()
{
    m_tela = procuraTelaOrcamento();
    if (TfrLancamentoOrcamento *b = m_tela) {
        // Cleared on opening, so closing the list without choosing a row does not make the screen
        // apply an earlier choice. EscolheRegistro sets it again.
        b->FBuscaCCLanc = false;
        FCodEmpresa = b->edCODEMP->ValorInteger();
        FAno = b->edANO->Texto().toInt();
        FContabilizacao = b->cbCONTABILIZACAO->ItemIndex();
        // A blank cost centre, or one that reads as 0, counts as none and leads to the
        // semCentroCusto filter below.
        FDetalheCC = !b->edCODTPCC->IsBlank() && b->edCODTPCC->Codigo().toLongLong() > 0;
        fUsaCC = b->PlanoCentros() > 0;
        wNomeEmpresa = QStringLiteral(" Empresa: ") + b->edCODEMP->Codigo().trimmed() + QStringLiteral(" - ") +
                       b->edCODEMP->Descricao();
    }
    FOrcamentoDAO = TZORV_EMPRESAS_TORCMGR::CreateMgr(this, false);
    TZORV_EMPRESAS_TORCMGR::FiltroOrcamento f;
    f.empresa = FCodEmpresa;
    f.ano = FAno;
    f.contabilizacao = FContabilizacao;
    // FDetalheCC is set above just when m_tela was found, which is what allows m_tela to be used
    // here without a check.
    if (FDetalheCC) {
        f.porCentroCusto = true;
        f.planoCentros = m_tela->PlanoCentros();
        f.centroCusto = m_tela->edCODTPCC->Codigo().toLongLong();
    } else {
        f.semCentroCusto = true;
    }
    FOrcamentoDAO->GetConsultaOrcamento(f);
    if (auto *edit = qobject_cast<QLineEdit *>(parent())) {
        SetEditConsulta(edit);
        // Picks the column whose value goes back to the edit: the cost centre when the list was
        // opened from edCODTPCC, otherwise the account.
        SetCampoRetorno(m_tela && edit == m_tela->edCODTPCC ? QStringLiteral("BDCODTPCC")
                                                            : QStringLiteral("BDCODTPLA"));
    }
    return FOrcamentoDAO;
}

// Month columns are bound to BDMES01 to BDMES12. Their titles come from the budget screen's own
// list of names, not from the one the panel uses.
void TfrConsultaLancOrcamento::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCODTPLA"), QStringLiteral("Conta"), 70);
    grGrid->AddColuna(QStringLiteral("BDCODTPCC"), QStringLiteral("C. C."), 70);
    for (int m = 0; m < 12; ++m)
        grGrid->AddColuna(QStringLiteral("BDMES%1").arg(m + 1, 2, 10, QLatin1Char('0')),
                          TfrLancamentoOrcamento::NomesMeses().at(m), 78, Qt::AlignRight);
    grGrid->AddColuna(QStringLiteral("BDCONTABILIZACAO"), QStringLiteral("Contabilização"), 100, Qt::AlignLeft);
    grGrid->AddColuna(QStringLiteral("BDCONTAREDUTORA"), QStringLiteral("Conta redutora"), 100);
}

void TfrConsultaLancOrcamento::AfterAddButtons()
{
    TfrConsulta_Padrao_QZM::AfterAddButtons();
    spRetirarFiltroCC->setProperty("imagem", QStringLiteral("spDestacar"));
}

void TfrConsultaLancOrcamento::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    setWindowTitle(windowTitle() + wNomeEmpresa + QStringLiteral("  Ano: ") + QString::number(FAno));
    spRetirarFiltroCC->setVisible(fUsaCC);
    // Without a cost centre plan the column and its filter button are both hidden. fUsaCC was
    // settled in SetDAOFactory, so that must have run before the form is shown.
    grGrid->SetColunaVisivel(grGrid->GetColunaPorNome(QStringLiteral("BDCODTPCC")), fUsaCC);
    SetPainelOrcamento();
    CentralizaPainel();
}

void TfrConsultaLancOrcamento::FormClose()
{
    // The budget manager is the screen's child and goes with it.
    TfrConsulta_Padrao_QZM::FormClose();
}

void TfrConsultaLancOrcamento::resizeEvent(QResizeEvent *event)
{
    TfrConsulta_Padrao_QZM::resizeEvent(event);
    FormResize();
}

void TfrConsultaLancOrcamento::FormResize() { CentralizaPainel(); }

// Centres the group box by its current size, hence the adjustSize first: a 1200 wide box in a 1280
// wide frame lands at x = 640 - 600 = 40. The minimum height then leaves 8 pixels beyond what the
// box asks for, so the outer layout cannot squeeze it.
void TfrConsultaLancOrcamento::CentralizaPainel()
{
    pnSaldoFilho->adjustSize();
    pnSaldoFilho->move(pnSaldoPai->width() / 2 - pnSaldoFilho->width() / 2,
                       pnSaldoPai->height() / 2 - pnSaldoFilho->height() / 2);
    pnSaldoPai->setMinimumHeight(pnSaldoFilho->sizeHint().height() + 8);
}

// The base fills texto first and these two columns then replace it; in the opposite order the base
// could overwrite the readable text.
void TfrConsultaLancOrcamento::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    if (coluna.FieldName.compare(QLatin1String("BDCONTABILIZACAO"), Qt::CaseInsensitive) == 0)
        texto = TZORV_EMPRESAS_TORCMGR::NomeContabilizacao(int(campo.AsInteger()));
    // Stored as the text 'TRUE'/'FALSE'; shown as the framework shows its
    // Boolean fields.
    else if (coluna.FieldName.compare(QLatin1String("BDCONTAREDUTORA"), Qt::CaseInsensitive) == 0)
        texto = campo.AsBoolean() ? QStringLiteral("Sim") : QStringLiteral("Não");
}

void TfrConsultaLancOrcamento::EscolheRegistro()
{
    // The cost centre and book of the row go back to the budget screen,
    // which applies them when it becomes active again.
    if (m_tela && fUsaCC && FOrcamentoDAO && FOrcamentoDAO->Active() && !FOrcamentoDAO->IsEmpty()) {
        const qint64 centro = FOrcamentoDAO->FN("BDCODTPCC").AsInteger();
        // A row without a cost centre hands back 0, with FBuscaCCLanc still set, so the screen can
        // tell "chosen, no cost centre" from "nothing chosen".
        m_tela->FCODTPCCLanc = centro > 0 ? int(centro) : 0;
        m_tela->FBuscaCCLanc = true;
        m_tela->FContabilizacaoLanc = int(FOrcamentoDAO->FN("BDCONTABILIZACAO").AsInteger());
    }
    TfrConsulta_Padrao_QZM::EscolheRegistro();
}

// Queries again by company and year alone. The book and both cost centre switches keep the
// filter's defaults, so the book chosen on the budget screen is not passed on either. The count
// and the panel are refreshed because the current row may be another one.
void TfrConsultaLancOrcamento::spRetirarFiltroCCClick()
{
    TZORV_EMPRESAS_TORCMGR::FiltroOrcamento f;
    f.empresa = FCodEmpresa;
    f.ano = FAno;
    FOrcamentoDAO->GetConsultaOrcamento(f);
    AtualizaQuantidade();
    SetPainelOrcamento();
}

// A deletion changes the current row without a click or key in the grid, so the panel has to be
// refreshed explicitly. The base goes first, so that the panel reads the row left afterwards.
void TfrConsultaLancOrcamento::spExcluirClick()
{
    TfrConsulta_Padrao_QZM::spExcluirClick();
    SetPainelOrcamento();
}

void TfrConsultaLancOrcamento::grGridFimProcessoExclusaoRecord()
{
    TfrConsulta_Padrao_QZM::grGridFimProcessoExclusaoRecord();
    SetPainelOrcamento();
}

void TfrConsultaLancOrcamento::spRetirarFiltroClick(QObject *sender)
{
    TfrConsulta_Padrao_QZM::spRetirarFiltroClick(sender);
    SetPainelOrcamento();
}

// Fills the panel from the manager's current row in two stages: the budget comes straight from the
// row, the realised amounts from the stored procedure. It is safe to call with no manager or an
// empty list, but otherwise it blocks until the procedure returns.
void TfrConsultaLancOrcamento::SetPainelOrcamento()
{
    // Cleared before the early returns, so none of them leaves the previous account's name on
    // display.
    lbConta->clear();
    TZORV_EMPRESAS_TORCMGR *m = FOrcamentoDAO;
    if (!m)
        return;
    const TZORV_EMPRESAS_TORC linha = TZORV_EMPRESAS_TORC::Le(*m);
    if (linha.conta <= 0) {
        // No row listed: no figures of a row no longer shown.
        const QString zero = QStringLiteral("0,00");
        for (const auto *linhaLabels : {&lbOrc, &lbRea, &lbFalta, &lbPer})
            for (QLabel *l : *linhaLabels) {
                l->setText(zero);
                l->setPalette(QPalette());
            }
        for (QLabel *l : {lbTotOrcado, lbTotRealizado, lbTotArealizar, lbTotPer}) {
            l->setText(zero);
            l->setPalette(QPalette());
        }
        return;
    }
    const int conta = linha.conta;
    const qint64 centro = linha.centroCusto;
    const QString nomeConta =
        TContasPlanosMGR::GetCampoConta(this, linha.planoContas, conta, QStringLiteral("bdNOMCTA")).toString();
    QString textoConta = QStringLiteral("Conta - %1  %2").arg(conta).arg(nomeConta);
    if (centro > 0)
        textoConta += QStringLiteral("         Centro de custo - %1  %2")
                          .arg(centro)
                          .arg(TZORV_EMPRESAS_TORCMGR::NomeCentroCusto(m->GetConnection(), linha.planoCentros, centro));
    lbConta->setText(textoConta);

    const std::array<Currency, 12> &orcado = linha.meses;
    for (int i = 0; i < 12; ++i)
        lbOrc[std::size_t(i)]->setText(orcado[std::size_t(i)].format(2));
    const QString zero = QStringLiteral("0,00");
    // Resets the three computed lines before the call, so the previous row's amounts do not stand
    // beside the new row's budget while the procedure runs.
    for (int i = 0; i < 12; ++i) {
        lbRea[std::size_t(i)]->setText(zero);
        lbFalta[std::size_t(i)]->setText(zero);
        lbPer[std::size_t(i)]->setText(zero);
    }

    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    status->setCaption(QStringLiteral("Calculando orçamento, Aguarde..."));
    status->setPrimaryStatusLabel(QStringLiteral("Conta - %1  %2").arg(conta).arg(nomeConta));
    ResultRows r;
    {
        // The inner block ends the wait cursor as soon as the call returns, or if it throws,
        // before the labels are filled.
        uConsultaLancOrcamento_Ampulheta ampulheta;
        r = StoredProcedures::call(OrcamentoRealizado::Nome(), m->GetConnection(),
                                   {linha.empresa, conta, centro, linha.ano, GetRefMicro(), 99, 0});
    }
    status->setPrimaryStatusLabel(QStringLiteral("Atualizando Dados..."));
    const QColor vermelho(Qt::red);
    const QColor destaque = palette().color(QPalette::Highlight);
    Currency totalOrcado;
    Currency totalRealizado;
    for (int i = 0; i < 12; ++i) {
        const auto k = std::size_t(i);
        // Stays zero when the procedure returns no row, so the whole budget then shows as still to
        // realise. Otherwise month index 0 reads bdsal01 and index 11 reads bdsal12 of the first
        // row.
        Currency realizado;
        if (!r.isEmpty())
            realizado = r.value(0, QStringLiteral("bdsal%1").arg(i + 1, 2, 10, QLatin1Char('0'))).value<Currency>();
        const Currency falta = orcado[k] - realizado;
        lbRea[k]->setText(realizado.format(2));
        lbPer[k]->setText(uConsultaLancOrcamento_Percentual(realizado, orcado[k]));
        lbFalta[k]->setText(falta.format(2));
        // Exactly zero counts as used up: 500,00 realised of 500,00 leaves 0,00 and turns red, and
        // so does a month with neither budget nor movement. The other colour is the palette's
        // highlight, read on each refresh.
        const QColor cor = falta <= Currency() ? vermelho : destaque;
        uConsultaLancOrcamento_Cor(lbFalta[k], cor);
        uConsultaLancOrcamento_Cor(lbPer[k], cor);
        totalOrcado += orcado[k];
        totalRealizado += realizado;
    }
    lbTotOrcado->setText(totalOrcado.format(2));
    lbTotRealizado->setText(totalRealizado.format(2));
    // Worked out from the totals, not averaged over the months: 100,00 of 100,00 in one month and
    // 0,00 of 300,00 in another give 25,00, not 50,00.
    lbTotPer->setText(uConsultaLancOrcamento_Percentual(totalRealizado, totalOrcado));
    const Currency totalFalta = totalOrcado - totalRealizado;
    lbTotArealizar->setText(totalFalta.format(2));
    uConsultaLancOrcamento_Cor(lbTotArealizar, totalFalta <= Currency() ? vermelho : destaque);
    status->Finalize();
}

// Registers the screen under its class name so that it can be created from that text. The
// finalization must use the same string to remove it.
void uConsultaLancOrcamento_Initialization()
{
    RegisterClass<TfrConsultaLancOrcamento>(QStringLiteral("TfrConsultaLancOrcamento"));
}

void uConsultaLancOrcamento_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaLancOrcamento")); }

} // namespace zorv
