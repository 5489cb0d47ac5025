/*
 * Drives the grid where imported accounting entries are reviewed and corrected before they are
 * saved. The constructor hooks the grid's drawing, selection and key events, and the entry rows
 * come from the worker's dataset. Editing runs from EditarCelula, which opens a lookup over the
 * cell, through fechaEditor to CampoEditado, which writes and posts the row; PodeEditarCampo
 * guards both ends. A changed account may change whether its side takes a participant, and the
 * padlock, the edit permission and the clearing of the participant all follow that one field. The
 * legend is rebuilt from the current row after edits and moves.
 */
#include "integration/RevisaoLancamentosTela.h"

#include "integration/UtilImportacao_Lanc_TXT_Treeview.h"
#include "platform/accounting/LookupKinds.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/importacao/RevisaoLancamentos.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zorv {

// Painted in code on a 16 by 16 pixmap, so no image resource is needed.
QIcon IconeCadeadoRevisao()
{
    QPixmap p(16, 16);
    // A new QPixmap has undefined content, so it is cleared before anything is drawn on it.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The shackle, then the body with its keyhole.
    g.setPen(QPen(QColor(90, 90, 90), 1.6));
    g.setBrush(Qt::NoBrush);
    QPainterPath arco;
    arco.moveTo(5, 8);
    arco.lineTo(5, 5.5);
    // The ellipse spans x 5 to 11 and y 2 to 9, with its middle at y 5.5. Starting at 180 degrees,
    // the point (5, 5.5) where the left leg ended, the sweep of -180 goes over the top to (11,
    // 5.5), where the right leg begins.
    arco.arcTo(QRectF(5, 2, 6, 7), 180, -180);
    arco.lineTo(11, 8);
    g.drawPath(arco);
    g.setPen(QPen(QColor(120, 90, 20), 1));
    g.setBrush(QColor(222, 176, 52));
    // Drawn after the shackle so that the body, starting at y 7.5, covers the leg ends at y 8.
    g.drawRoundedRect(QRectF(3.5, 7.5, 9, 7), 1.5, 1.5);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(90, 60, 10));
    g.drawEllipse(QRectF(7, 9.5, 2, 2));
    g.drawRect(QRectF(7.6, 11, 0.8, 2));
    // Painting is ended before the pixmap is handed to the icon, since the painter must not stay
    // active on a pixmap that is being shared.
    g.end();
    return QIcon(p);
}

namespace {

// The lookup each editable column of the entries opens.
struct RevisaoColunaEditavel {
    const char *campo;
    TTipoCodigo tipo;
    const char *retorno;
};
// This table is the single list of editable columns: PodeEditarCampo refuses a field that is not
// in it, and EditarCelula takes the lookup kind from it.
const RevisaoColunaEditavel kRevisaoEditaveis[] = {
    {"bdDEBITO", tcContasPlanoContasAnalitica, ""},
    {"bdCREDITO", tcContasPlanoContasAnalitica, ""},
    {"bdCODTERCEIROD", tcParticipante, "bdCODTER"},
    {"bdCODTERCEIROC", tcParticipante, "bdCODTER"},
    {"bdCODTPHI", tcHistPlanoHistoricos, ""},
};

// Names are compared without regard to case because the grid columns are added in lower case
// ("bddebito") while the table has "bdDEBITO". The result points into the constant table, so it
// stays valid and must not be freed; null means not editable.
const RevisaoColunaEditavel *revisaoEditavel(const QString &campo)
{
    for (const auto &c : kRevisaoEditaveis)
        if (campo.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The field that keeps the file's text of a code column.
const char *revisaoCampoArquivo(const QString &campo)
{
    static const std::pair<const char *, const char *> pares[] = {
        {"bdDEBITO", "BDDEBITOARQ"},          {"bdCREDITO", "BDCREDITOARQ"},
        {"bdCODTERCEIROD", "BDTERCEIRODARQ"}, {"bdCODTERCEIROC", "BDTERCEIROCARQ"},
        {"bdCODTPHI", "BDHISTORICOARQ"},
    };
    // Null for a column that has no file text, which the drawing callback takes as "leave the cell
    // alone".
    for (const auto &[c, a] : pares)
        if (campo.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

// Tells whether the column is a participant column and of which side. debito is written only when
// the result is true, so callers set it beforehand.
bool revisaoEhParticipante(const QString &campo, bool *debito)
{
    if (campo.compare(QLatin1String("bdCODTERCEIROD"), Qt::CaseInsensitive) == 0) {
        *debito = true;
        return true;
    }
    if (campo.compare(QLatin1String("bdCODTERCEIROC"), Qt::CaseInsensitive) == 0) {
        *debito = false;
        return true;
    }
    return false;
}

} // namespace

TRevisaoLancamentosTela::TRevisaoLancamentosTela(QWidget *tela, TDBGrid_Padrao_QZM *grade, bool fiscal)
    : QObject(tela), m_tela(tela), m_grade(grade), m_fiscal(fiscal)
{
    // The panel is a child of the screen and the labels are children of the panel, so Qt deletes
    // them with it and no destructor is needed.
    pnLegenda = new QFrame(tela);
    pnLegenda->setObjectName(QStringLiteral("pnLegenda"));
    pnLegenda->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(pnLegenda);
    g->setContentsMargins(6, 4, 6, 4);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(2);
    auto rotulo = [&](const char *nome) {
        auto *l = new QLabel(pnLegenda);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(40);
        return l;
    };
    // Accounts and participants half the width each; developments and
    // units a quarter.
    lbDebito = rotulo("lbDebito");
    lbCredito = rotulo("lbCredito");
    lbParticipanteDebito = rotulo("lbParticipanteDebito");
    lbParticipanteCredito = rotulo("lbParticipanteCredito");
    lbEmpreendimentoDebito = rotulo("lbEmpreendimentoDebito");
    lbUnidadeDebito = rotulo("lbUnidadeDebito");
    lbEmpreendimentoCredito = rotulo("lbEmpreendimentoCredito");
    lbUnidadeCredito = rotulo("lbUnidadeCredito");
    lbHistorico = rotulo("lbHistorico");
    g->addWidget(lbDebito, 0, 0, 1, 2);
    g->addWidget(lbCredito, 0, 2, 1, 2);
    g->addWidget(lbParticipanteDebito, 1, 0, 1, 2);
    g->addWidget(lbParticipanteCredito, 1, 2, 1, 2);
    g->addWidget(lbEmpreendimentoDebito, 2, 0);
    g->addWidget(lbUnidadeDebito, 2, 1);
    g->addWidget(lbEmpreendimentoCredito, 2, 2);
    g->addWidget(lbUnidadeCredito, 2, 3);
    g->addWidget(lbHistorico, 3, 0, 1, 4);
    for (int i = 0; i < 4; ++i)
        g->setColumnStretch(i, 1);

    // The padlock is the only picture, at index 0, which is the index the callback below hands
    // back.
    m_grade->SetImagens({IconeCadeadoRevisao()});
    // The padlock in the participant cells of a side whose account takes none.
    m_grade->MostraDadoImagem = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                                   const TColunaGrid &coluna, int &indice) {
        bool debito = false;
        if (!revisaoEhParticipante(coluna.FieldName, &debito))
            return;
        const char *tipo = debito ? "bdTIPOTERD" : "bdTIPOTERC";
        // The same limit as in PodeEditarCampo: editing needs a value above 0, so the padlock
        // stands where editing is refused. The field is looked for first because the grid can also
        // show the participants, whose rows need not have it.
        if (campo.Existe(QString::fromLatin1(tipo)) && campo.FN(QString::fromLatin1(tipo)).AsInteger() <= 0)
            indice = 0;
    };
    // A code the file named and the chart (or participants, or histories)
    // does not know shows the file's text in red, so the row to fix is seen.
    m_grade->MostraDado = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &canvas,
                             const TColunaGrid &coluna, QString &texto) {
        const char *arquivo = revisaoCampoArquivo(coluna.FieldName);
        // A cell that already has a code is left as it is; only a null one falls back to the
        // file's text.
        if (!arquivo || !campo.IsNull() || !campo.Existe(QString::fromLatin1(arquivo)))
            return;
        const QString t = campo.FN(QString::fromLatin1(arquivo)).AsString().trimmed();
        if (t.isEmpty())
            return;
        texto = t;
        canvas.FontColor = QColor(200, 0, 0);
    };
    // Choosing a cell opens the editor. Keys, clicks and row changes refresh the legend, since it
    // describes the current row.
    connect(m_grade, &TDBGrid_Padrao_QZM::Escolher, this, [this] { EditarCelula(); });
    connect(m_grade, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int, Qt::KeyboardModifiers) { AtualizaLegenda(); });
    connect(m_grade, &TDBGrid_Padrao_QZM::CellClick, this, [this](int) { AtualizaLegenda(); });
    connect(m_grade, &TDBGrid_Padrao_QZM::LinhaAlterada, this, [this](int) { AtualizaLegenda(); });
    // The filter is what brings F2 on the grid to eventFilter.
    m_grade->installEventFilter(this);
}

void TRevisaoLancamentosTela::SetEditEmpresa(TEdit_Codigo_Search_QZM *edit) { m_empresa = edit; }

TEdit_Codigo_Search_QZM *TRevisaoLancamentosTela::EditEmpresa() const
{
    // The import screen's edit wins while it exists. It is held in a QPointer, so once it is
    // destroyed this falls through to the review's own edit.
    if (m_empresa)
        return m_empresa.data();
    // The method is const for its callers, yet it creates the hidden edit on first use; the cast
    // is needed only for that.
    auto *self = const_cast<TRevisaoLancamentosTela *>(this);
    if (!m_empresaPropria) {
        self->m_empresaPropria = new TEdit_Codigo_Search_QZM(m_tela);
        self->m_empresaPropria->setObjectName(QStringLiteral("edEmpresaRevisao"));
        self->m_empresaPropria->SetTipoCodigo(tcEmpresas);
        self->m_empresaPropria->setVisible(false);
    }
    // Compared on each call, because the worker or its company may have changed since the edit was
    // created. Without a worker the edit keeps its last value.
    if (m_worker && m_empresaPropria->ValorInteger() != m_worker->OpcoesGravacao().empresa)
        m_empresaPropria->SetValorInteger(m_worker->OpcoesGravacao().empresa);
    return m_empresaPropria;
}

ClientDataSet *TRevisaoLancamentosTela::linhas() const { return m_worker ? m_worker->Lancamentos() : nullptr; }

void TRevisaoLancamentosTela::ColunasLancamentos()
{
    TDBGrid_Padrao_QZM &g = *m_grade;
    g.ClearColunas();
    g.AddColuna(QStringLiteral("bdchave"), QStringLiteral("Sequencia"));
    g.AddColuna(QStringLiteral("bddata"), QStringLiteral("Data"));
    g.AddColuna(QStringLiteral("bddebito"), QStringLiteral("Débito"));
    g.AddColuna(QStringLiteral("bdcodterceirod"), QStringLiteral("Participante débito"));
    g.AddColuna(QStringLiteral("bdcredito"), QStringLiteral("Crédito"));
    g.AddColuna(QStringLiteral("bdcodterceiroc"), QStringLiteral("Participante crédito"));
    g.AddColuna(QStringLiteral("bdvalor"), QStringLiteral("Valor"), 150, Qt::AlignRight | Qt::AlignVCenter);
    g.AddColuna(QStringLiteral("bdcodtphi"), QStringLiteral("Histórico"));
    g.AddColuna(QStringLiteral("bdlote"), QStringLiteral("Lote"));
    if (m_fiscal)
        g.AddColuna(QStringLiteral("bddcto"), QStringLiteral("Documento"));
    g.AddColuna(QStringLiteral("bdcompl"), QStringLiteral("Complemento"), 300);
    // The company column is added in both modes and only its visibility differs, so the search by
    // name below has a column to find.
    TColunaGrid &empresa = g.AddColuna(QStringLiteral("bdcodemp"), QStringLiteral("Empresa"));
    empresa.Visible = !m_fiscal;
    const int e = g.GetColunaPorNome(QStringLiteral("bdcodemp"));
    g.SetColunaVisivel(e, !m_fiscal);
}

void TRevisaoLancamentosTela::ColunasParticipantes()
{
    TDBGrid_Padrao_QZM &g = *m_grade;
    g.ClearColunas();
    const struct {
        const char *campo;
        const char *titulo;
    } colunas[] = {
        {"BDCODTER", "Sequência"},        {"BDAPELIDOTER", "Apelido"},
        {"BDNOMETER", "Nome"},            {"BDCGCTER", "CNPJ/CPF/CIE"},
        {"BDLOGRTER", "Logradouro"},      {"BDENDTER", "Endereço"},
        {"BDNUMTER", "Número"},           {"BDCOMPTER", "Complemento"},
        {"BDBAITER", "Bairro"},           {"BDCEPTER", "CEP"},
        {"BDCODCID", "Cidade"},           {"BDIETER", "Inscrição estadual"},
        {"BDIMTER", "Inscrição municipal"}, {"BDINSCSUFRAMATER", "Inscrição Suframa"},
        {"BDDDDTER", "DDD"},              {"BDFONETER", "Telefone"},
        {"BDDDDFAXTER", "DDD"},           {"BDFAXTER", "FAX"},
        {"BDDATACADTER", "Data de cadastro"}, {"BDEMAILTER", "e-mail"},
        {"BDCODPAIS", "País"},
    };
    // The titles have accents and are read as UTF-8; the field names are plain ASCII, for which
    // Latin-1 is enough.
    for (const auto &c : colunas)
        g.AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
}

bool TRevisaoLancamentosTela::PodeEditarCampo(const QString &campo) const
{
    ClientDataSet *ds = linhas();
    // The grid must be showing the entries themselves: while it shows another dataset, such as the
    // participants, the current cell does not belong to the row that would be written.
    if (!ds || m_grade->DataSet() != ds || ds->IsEmpty() || !revisaoEditavel(campo))
        return false;
    bool debito = false;
    if (revisaoEhParticipante(campo, &debito))
        return ds->FN(debito ? "bdTIPOTERD" : "bdTIPOTERC").AsInteger() > 0;
    return true;
}

bool TRevisaoLancamentosTela::CampoEditado(const QString &campo, const QVariant &valor)
{
    if (!PodeEditarCampo(campo))
        return false;
    // The dereference holds because PodeEditarCampo returned true, which requires a dataset and
    // therefore a worker; m_worker is used below on the same ground.
    ClientDataSet &ds = *linhas();
    // An edit already in progress is continued rather than started again. The Post at the end also
    // stores whatever that edit had pending.
    const bool editando = ds.State() == dsEdit || ds.State() == dsInsert;
    if (!editando)
        ds.Edit();
    // An invalid value and 0 both become null, so no row keeps a code of 0. With the cell null,
    // the grid shows the file's text in red again if there is one.
    ds.FN(campo).SetValue(valor.isValid() && valor.toLongLong() != 0 ? valor : QVariant());
    bool debito = false;
    if (revisaoEhParticipante(campo, &debito)) {
        // Copied from the field and not from valor, so that a 0 turned into null reaches both
        // fields alike.
        ds.FN(debito ? "bdALTCODTERCEIROD" : "bdALTCODTERCEIROC").SetValue(ds.FN(campo).AsVariant());
    } else if (campo.compare(QLatin1String("bdDEBITO"), Qt::CaseInsensitive) == 0 ||
               campo.compare(QLatin1String("bdCREDITO"), Qt::CaseInsensitive) == 0) {
        debito = campo.compare(QLatin1String("bdDEBITO"), Qt::CaseInsensitive) == 0;
        // The row's own chart comes first; when it is null or 0, the chart of the company edit is
        // used.
        int plano = ds.FN("bdcodplapadrao").AsVariant().isNull() ? 0 : int(ds.FN("bdcodplapadrao").AsInteger());
        if (plano == 0)
            plano = EditEmpresa()->GetCodigoPlanoContas();
        const int flag = m_worker->ParticipanteDaConta(plano, int(ds.FN(campo).AsInteger()));
        const char *tipo = debito ? "bdTIPOTERD" : "bdTIPOTERC";
        // The participant is dropped only when the flag changes. Going from an account with 1 to
        // one with 0 empties both participant fields and the cell gets the padlock; between two
        // accounts with 1 the participant stays. A null type counts as different, so the flag gets
        // stored even when it is 0.
        if (ds.FN(tipo).AsVariant().isNull() || ds.FN(tipo).AsInteger() != flag) {
            ds.FN(tipo).SetAsInteger(flag);
            ds.FN(debito ? "bdALTTERD" : "bdALTTERC").SetAsInteger(0);
            ds.FN(debito ? "bdCODTERCEIROD" : "bdCODTERCEIROC").Clear();
            ds.FN(debito ? "bdALTCODTERCEIROD" : "bdALTCODTERCEIROC").Clear();
        }
    }
    ds.Post();
    // The whole viewport is repainted because an account edit can also change the participant cell
    // and its padlock.
    m_grade->viewport()->update();
    AtualizaLegenda();
    return true;
}

bool TRevisaoLancamentosTela::EditarCelula()
{
    const QString campo = m_grade->GetSelectedField();
    const RevisaoColunaEditavel *c = revisaoEditavel(campo);
    if (!c || !PodeEditarCampo(campo))
        return false;
    // Only one editor is open at a time; an earlier one is closed without saving its value.
    fechaEditor(false);
    // The viewport is the parent because visualRect gives the cell's position in viewport
    // coordinates.
    auto *ed = new TEdit_Codigo_Search_QZM(m_grade->viewport());
    ed->setObjectName(QStringLiteral("edCelula"));
    ed->SetTipoCodigo(c->tipo);
    // Ties the lookup to the company, either the import screen's edit or the review's own.
    ed->SetEditMaster(EditEmpresa());
    if (*c->retorno)
        ed->SetCampoRetorno(QString::fromLatin1(c->retorno));
    // Lets the user leave the edit blank, which fechaEditor turns into clearing the cell.
    ed->SetAceitaRetornoNulo(true);
    ClientDataSet &ds = *linhas();
    ed->SetValorInteger(int(ds.FN(campo).AsInteger()));
    const QModelIndex atual = m_grade->currentIndex();
    ed->setGeometry(m_grade->visualRect(atual));
    // Needed for Escape, which eventFilter handles before the edit sees it.
    ed->installEventFilter(this);
    m_editor = ed;
    // The field is remembered at opening because the grid's selected column may have changed by
    // the time the edit closes.
    m_campoEditor = campo;
    // QLineEdit emits this on Enter and also on losing focus, so clicking elsewhere saves too.
    connect(ed, &QLineEdit::editingFinished, this, [this] { fechaEditor(true); });
    ed->show();
    ed->setFocus();
    ed->selectAll();
    return true;
}

void TRevisaoLancamentosTela::fechaEditor(bool salvar)
{
    // Closing can cause a second call: validating, hiding or moving the focus may make the edit
    // report the end of editing again. m_fechando and the cleared m_editor stop that call, so the
    // value is not written twice.
    if (!m_editor || m_fechando)
        return;
    m_fechando = true;
    TEdit_Codigo_Search_QZM *ed = m_editor.data();
    m_editor.clear();
    // A blank edit skips validation and clears the field. A code that fails validation is not
    // written, and the editor closes all the same.
    if (salvar && (ed->IsBlank() || ed->Validar()))
        CampoEditado(m_campoEditor, ed->IsBlank() ? QVariant() : QVariant(ed->ValorInteger()));
    ed->hide();
    // Deleted later and not at once, because this often runs inside a signal or event of that same
    // edit.
    ed->deleteLater();
    m_grade->setFocus();
    m_fechando = false;
}

bool TRevisaoLancamentosTela::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Escape closes without saving. Returning true keeps the key from going on to the edit,
        // and from there to the screen around it.
        if (watched == m_editor.data() && k->key() == Qt::Key_Escape) {
            fechaEditor(false);
            return true;
        }
        // F2 is consumed even when the cell may not be edited.
        if (watched == m_grade && k->key() == Qt::Key_F2) {
            EditarCelula();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TRevisaoLancamentosTela::AtualizaLegenda()
{
    // Starts out empty, so without a worker, a connection or the entries in the grid the labels
    // are blanked and then hidden, and no text of an earlier row stays behind.
    LegendaRevisao l;
    Connection *c = Connection::defaultConnection();
    if (m_worker && c && m_grade->DataSet() == linhas())
        l = m_worker->Legenda(*c);
    lbDebito->setText(l.debito);
    lbCredito->setText(l.credito);
    lbParticipanteDebito->setText(l.participanteDebito);
    lbParticipanteCredito->setText(l.participanteCredito);
    lbEmpreendimentoDebito->setText(l.empreendimentoDebito);
    lbUnidadeDebito->setText(l.unidadeDebito);
    lbEmpreendimentoCredito->setText(l.empreendimentoCredito);
    lbUnidadeCredito->setText(l.unidadeCredito);
    lbHistorico->setText(l.historico);
    // Lines the row has nothing for take no room.
    for (QLabel *r : {lbDebito, lbCredito, lbParticipanteDebito, lbParticipanteCredito, lbEmpreendimentoDebito,
                      lbUnidadeDebito, lbEmpreendimentoCredito, lbUnidadeCredito, lbHistorico})
        r->setVisible(!r->text().isEmpty());
}

bool DiferencaImpedeImportacao(QWidget *tela, TUtilImportacao_Padrao_Treeview *worker)
{
    ClientDataSet *lancamentos = nullptr;
    // Both names are put in upper case before comparing. Should several groups match, the last one
    // is used.
    if (worker)
        for (const auto &d : worker->ListaDAO())
            if (d.descricao.toUpper() == C_GRUPO_LANCAMENTOS.toUpper())
                lancamentos = d.linhas;
    // Without a worker or a matching group with rows to point to, the check is not run and the
    // result is false, so the import is not held back.
    return lancamentos && TContasPlanosMGR::getDiferencaDebitoCredito(tela, *lancamentos, 1, 0, 0, 0, 0);
}

} // namespace zorv
