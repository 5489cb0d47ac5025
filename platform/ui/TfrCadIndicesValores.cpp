/*
 * Edits one index at a time: code, name and sigla above a grid of references and values. Leaving
 * the code field loads that index through TIndicesValoresMGR, or empties the other fields for a
 * code it doesn't find. The OK handler reads the form into an Indice, stores it and shows the
 * stored record again. m_codigoCarregado remembers which code the form stands for, so passing
 * through the code field doesn't wipe unsaved typing. Grid texts are parsed when saving, in
 * leIndice, and not while they are typed.
 */
#include "platform/ui/TfrCadIndicesValores.h"

#include "platform/accounting/PermissoesUsuario.h"
#include "platform/accounting/TIndicesValoresMGR.h"
#include "platform/db/Connection.h"
#include "platform/services/Dialogs.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

enum { cadIndColReferencia = 0, cadIndColValor = 1 };

// "0,6000" (the Brazilian form) or "0.6000": a comma says the former; a
// point alone is a decimal point, never a thousands separator, since an
// index value is a rate far below a thousand.
std::optional<Currency> cadIndLeValor(const QString &texto)
{
    const QString t = texto.trimmed();
    // "0.6000" goes to tryParseDb; "0,6000", "1.234,5" and a plain "6" go to tryParse.
    if (!t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.')))
        return Currency::tryParseDb(t);
    return Currency::tryParse(t);
}

QString cadIndCelula(const QTableWidget *grid, int linha, int coluna)
{
    const QTableWidgetItem *item = grid->item(linha, coluna);
    // A cell without an item reads as empty, the same as one left blank.
    return item ? item->text().trimmed() : QString();
}

} // namespace

TfrCadIndicesValores::TfrCadIndicesValores(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frCadIndicesValores"));
    setWindowTitle(QStringLiteral("Cadastro de índices e valores"));
    resize(560, 460);
    // Has to exist before the two calls below, which fetch it back from the panel and cast it to
    // QVBoxLayout. Their order puts the fields above the grid.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    montaPainelIndice();
    montaPainelValores();
}

TfrCadIndicesValores::~TfrCadIndicesValores() = default;

void TfrCadIndicesValores::montaPainelIndice()
{
    auto *form = new QFormLayout;
    form->setVerticalSpacing(8);
    auto rotulo = [this](const char *nome, const QString &texto) {
        auto *l = new QLabel(texto, pnCadastro_Padrao);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    auto edit = [this](const char *nome, int maximo, int largura) {
        auto *e = new QLineEdit(pnCadastro_Padrao);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(maximo);
        // A largura of 0 or less leaves the width free, as for edNOMIND.
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    };
    lbCODIND = rotulo("lbCODIND", QStringLiteral("Código:"));
    // Nine digits at most, so the largest code, 999999999, fits a 32-bit int and the toInt calls
    // on this field can't overflow.
    edCODIND = edit("edCODIND", 9, 90);
    edCODIND->setValidator(new QIntValidator(1, 999999999, edCODIND));
    lbNOMIND = rotulo("lbNOMIND", QStringLiteral("Nome:"));
    edNOMIND = edit("edNOMIND", 60, -1);
    lbSIGLAIND = rotulo("lbSIGLAIND", QStringLiteral("Sigla:"));
    edSIGLAIND = edit("edSIGLAIND", 15, 140);
    for (auto [l, e] : {std::pair{lbCODIND, edCODIND}, std::pair{lbNOMIND, edNOMIND}, std::pair{lbSIGLAIND, edSIGLAIND}}) {
        l->setBuddy(e);
        form->addRow(l, e);
    }
    static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(form);
    // editingFinished comes on Enter and on loss of focus and, with the validator set, just for
    // acceptable input, so an empty field starts no load.
    connect(edCODIND, &QLineEdit::editingFinished, this, &TfrCadIndicesValores::edCODINDExit);
}

void TfrCadIndicesValores::montaPainelValores()
{
    auto *layout = static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout());
    grValores = new QTableWidget(0, 2, pnCadastro_Padrao);
    grValores->setObjectName(QStringLiteral("grValores"));
    grValores->setHorizontalHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Valor")});
    grValores->horizontalHeader()->setStretchLastSection(true);
    grValores->setColumnWidth(cadIndColReferencia, 140);
    grValores->verticalHeader()->setVisible(false);
    grValores->setSelectionBehavior(QAbstractItemView::SelectRows);
    grValores->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grValores, 1);

    auto *botoes = new QHBoxLayout;
    btIncluirValor = new QPushButton(QStringLiteral("Incluir valor"), pnCadastro_Padrao);
    btIncluirValor->setObjectName(QStringLiteral("btIncluirValor"));
    btExcluirValor = new QPushButton(QStringLiteral("Excluir valor"), pnCadastro_Padrao);
    btExcluirValor->setObjectName(QStringLiteral("btExcluirValor"));
    botoes->addWidget(btIncluirValor);
    botoes->addWidget(btExcluirValor);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    connect(btIncluirValor, &QPushButton::clicked, this, &TfrCadIndicesValores::btIncluirValorClick);
    connect(btExcluirValor, &QPushButton::clicked, this, &TfrCadIndicesValores::btExcluirValorClick);
}

void TfrCadIndicesValores::FormCreate()
{
    TfrCadastro_Padrao_QZM::FormCreate();
    // One index at a time, typed by its code: the base's record navigation,
    // search and typing toggles have nothing to work on here.
    for (QToolButton *b : {spNovoCodigo, spLimpaCampos, spUltimoRegistro, spPrimeiro_Digitacao, spAnterior_Digitacao,
                           spProximo_Digitacao, spUltimo_Digitacao, spConsulta_Digitacao})
        if (b)
            b->setVisible(false);
}

// Resets m_codigoCarregado even when the code stays in the field, so a caller that keeps the code
// has to set it again, as edCODINDExit does.
void TfrCadIndicesValores::limpa(bool manterCodigo)
{
    if (!manterCodigo)
        edCODIND->clear();
    edNOMIND->clear();
    edSIGLAIND->clear();
    grValores->setRowCount(0);
    m_codigoCarregado = 0;
}

void TfrCadIndicesValores::mostraIndice(const Indice &indice)
{
    // setText doesn't emit editingFinished, so filling the field here starts no second load.
    edCODIND->setText(QString::number(indice.codigo));
    edNOMIND->setText(indice.nome);
    edSIGLAIND->setText(indice.sigla);
    grValores->setRowCount(0);
    // The texts written here are what leIndice parses at the next save, so TextoReferencia and
    // format(4) must stay readable by LeReferencia and cadIndLeValor.
    for (const ValorIndice &v : indice.valores) {
        const int linha = grValores->rowCount();
        grValores->insertRow(linha);
        grValores->setItem(linha, cadIndColReferencia, new QTableWidgetItem(TIndicesValoresMGR::TextoReferencia(v.referencia)));
        auto *valor = new QTableWidgetItem(v.valor.format(4));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grValores->setItem(linha, cadIndColValor, valor);
    }
    m_codigoCarregado = indice.codigo;
}

void TfrCadIndicesValores::edCODINDExit()
{
    const int codigo = edCODIND->text().trimmed().toInt();
    // toInt gives 0 for text that is no number, which ends here too. With index 7 loaded and its
    // name half changed, tabbing through the field returns here; typing 8 goes on to the load.
    if (codigo <= 0 || codigo == m_codigoCarregado)
        return;
    Connection *c = Connection::defaultConnection();
    if (!c)
        return;
    if (const std::optional<Indice> indice = TIndicesValoresMGR::Carrega(*c, codigo)) {
        mostraIndice(*indice);
    } else {
        // A code no index has: a new index under it.
        limpa(true);
        // limpa has just set this to 0. Storing the new code stops the next exit from the field
        // from clearing the name, sigla and rows typed meanwhile.
        m_codigoCarregado = codigo;
    }
}

void TfrCadIndicesValores::btIncluirValorClick()
{
    const int linha = grValores->rowCount();
    grValores->insertRow(linha);
    // Items are created up front because editItem below needs an existing one and the value cell
    // carries its alignment in the item.
    grValores->setItem(linha, cadIndColReferencia, new QTableWidgetItem);
    auto *valor = new QTableWidgetItem;
    valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grValores->setItem(linha, cadIndColValor, valor);
    grValores->setCurrentCell(linha, cadIndColReferencia);
    grValores->setFocus();
    grValores->editItem(grValores->item(linha, cadIndColReferencia));
}

void TfrCadIndicesValores::btExcluirValorClick()
{
    // currentRow is -1 when no cell is current, as in an empty grid. The removal touches the grid
    // alone; the stored index changes at the next OK.
    const int linha = grValores->currentRow();
    if (linha >= 0)
        grValores->removeRow(linha);
}

// Fills indice from the form and stops at the first bad row, with a message and the current cell
// moved to the fault. After a false return indice is partly filled and must not be stored. The
// code, name and sigla pass through without a check here.
bool TfrCadIndicesValores::leIndice(Indice &indice)
{
    indice.codigo = edCODIND->text().trimmed().toInt();
    indice.nome = edNOMIND->text().trimmed();
    indice.sigla = edSIGLAIND->text().trimmed();
    indice.valores.clear();
    for (int linha = 0; linha < grValores->rowCount(); ++linha) {
        const QString ref = cadIndCelula(grValores, linha, cadIndColReferencia);
        const QString valor = cadIndCelula(grValores, linha, cadIndColValor);
        // Both cells must be blank for a row to be skipped; a half-filled one goes on to the
        // checks.
        if (ref.isEmpty() && valor.isEmpty())
            continue; // a row added and left blank
        const int referencia = TIndicesValoresMGR::LeReferencia(ref);
        if (referencia == 0) {
            DlgWarOk(QStringLiteral("Referência inválida na linha %1: informe o mês (mm/aaaa) ou o dia (dd/mm/aaaa).")
                         .arg(linha + 1));
            grValores->setCurrentCell(linha, cadIndColReferencia);
            return false;
        }
        const std::optional<Currency> v = cadIndLeValor(valor);
        if (!v) {
            DlgWarOk(QStringLiteral("Valor inválido na linha %1.").arg(linha + 1));
            grValores->setCurrentCell(linha, cadIndColValor);
            return false;
        }
        indice.valores << ValorIndice{referencia, *v};
    }
    return true;
}

void TfrCadIndicesValores::spOKClick()
{
    Connection *c = Connection::defaultConnection();
    if (!c)
        return;
    const int codigo = edCODIND->text().trimmed().toInt();
    // The database decides which permission applies, not the form's state: a stored code needs
    // pmAlterar, while a code not stored, or not above 0, needs pmIncluir.
    const int permissao = codigo > 0 && TIndicesValoresMGR::Carrega(*c, codigo) ? pmAlterar : pmIncluir;
    if (!TemPermissao(permissao)) {
        RecusaPermissao(permissao);
        return;
    }
    Indice indice;
    if (!leIndice(indice))
        return;
    // When Grava throws EIndices the form keeps what was typed, so the user can correct it and
    // press OK again.
    try {
        TIndicesValoresMGR::Grava(*c, indice);
    } catch (const EIndices &e) {
        DlgWarOk(e.message());
        return;
    }
    // Shown again as kept: in reference order and in the display form.
    if (const std::optional<Indice> gravado = TIndicesValoresMGR::Carrega(*c, indice.codigo))
        mostraIndice(*gravado);
}

void TfrCadIndicesValores::spExcluirClick()
{
    Connection *c = Connection::defaultConnection();
    const int codigo = edCODIND->text().trimmed().toInt();
    // Looks the code up again instead of relying on m_codigoCarregado, which is also set for a new
    // index not yet stored; that case gets the message and no confirmation.
    if (codigo <= 0 || !c || !TIndicesValoresMGR::Carrega(*c, codigo)) {
        DlgWarOk(QStringLiteral("Nenhum registro gravado está carregado para ser excluído."));
        return;
    }
    if (!TemPermissao(pmExcluir)) {
        RecusaPermissao(pmExcluir);
        return;
    }
    if (DlgConfSimNao(QStringLiteral("Confirma a exclusão do registro?")) != mrYes)
        return;
    TIndicesValoresMGR::Exclui(*c, codigo);
    // Clears the code as well and sets m_codigoCarregado to 0, so typing the deleted code again
    // asks the database and starts a new index.
    limpa(false);
    edCODIND->setFocus();
}

} // namespace zorv
