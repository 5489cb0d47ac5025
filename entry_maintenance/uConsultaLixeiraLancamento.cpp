/*
 * Lists deleted accounting entries and lets the user tick the ones to recover. The opener's
 * companies and period arrive in a list object, are copied into members, and drive the query,
 * which is run on arrival and again when the screen shows. Ticks are not stored in the records:
 * each is a text of company, key and deletion key in FListaLixeira, which the menu changes, the
 * grid reads while painting and the recovery consumes. Whoever changes that list must then call
 * ListaLixeiraAlterada, so that the button and the painted boxes follow it.
 */
#include "entry_maintenance/uConsultaLixeiraLancamento.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QFrame>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>

#include <vector>

#include <algorithm>
#include <memory>
#include <set>

namespace zorv {

namespace {

constexpr const char *kClasseLixeira = "TfrConsultaLixeiraLancamento";

// A tick box of the current style, drawn into an icon.
QIcon iconeMarca(bool marcado)
{
    QPixmap pm(16, 16);
    // A new QPixmap has undefined contents, so it is cleared before the style draws on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOptionButton op;
    op.rect = QRect(0, 0, 16, 16);
    op.state = QStyle::State_Enabled | (marcado ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &op, &p);
    return QIcon(pm);
}

// The deletion key, company and key of an item of the recovery list.
struct Item {
    int empresa = 0;
    qint64 chave = 0;
    qint64 chaveExclusao = 0;
};

// Reverses the text built by GetChaveListaExclusao: "3;1050;77" gives company 3, key 1050 and
// deletion key 77. A missing or non-numeric part becomes 0, because value() returns an empty
// string past the end instead of failing.
Item itemDe(const QString &texto)
{
    const QStringList p = texto.split(QLatin1Char(';'));
    return Item{p.value(0).toInt(), p.value(1).toLongLong(), p.value(2).toLongLong()};
}

} // namespace

TfrConsultaLixeiraLancamento::TfrConsultaLixeiraLancamento(QWidget *parent) : TfrConsultaLancamento(parent)
{
    // Before FormCreate: the query starts as the trash (its company is the
    // host's current one, its rules those of the trash).
    FLixeira = true;
    setObjectName(QStringLiteral("frConsultaLixeiraLancamento"));

    btIniciar = AddBotao(QStringLiteral("btIniciar"), QStringLiteral("Executar recuperação"),
                         QStringLiteral("Recuperar os lançamentos marcados"),
                         style()->standardIcon(QStyle::SP_BrowserReload, nullptr, this));
    // Nothing is ticked yet. From here on the button is enabled exactly when FListaLixeira is
    // found non-empty.
    btIniciar->setEnabled(false);
    connect(btIniciar, &QToolButton::clicked, this, [this] { btIniciarClick(); });
    tbBarraConsulta->SetHint(spExcluir, QStringLiteral("Exclusão de lançamentos da lixeira (Delete - F3)"));

    Inconsistencias_QZM = new TInconsistencias_QZM(this);
    Inconsistencias_QZM->setObjectName(QStringLiteral("Inconsistencias_QZM"));
    BloqueioLancamento_QZM = new TBloqueioLancamento_QZM(this);
    BloqueioLancamento_QZM->setObjectName(QStringLiteral("BloqueioLancamento_QZM"));

    // The trash's grid: the recovery tick first, who deleted and when last.
    {
        // The tick column has to come first and columns are only appended here, so the inherited
        // ones are copied by value, cleared and added again. Only field, caption, width,
        // alignment, visibility and format are carried over; another property set on an inherited
        // column would have to be copied here too.
        std::vector<TColunaGrid> colunas;
        for (int i = 0; i < grGrid->ColunaCount(); ++i)
            colunas.push_back(grGrid->Coluna(i));
        grGrid->ClearColunas();
        grGrid->AddColuna(QStringLiteral("BDCHECK"), QStringLiteral("Recuperar"), 70, Qt::AlignHCenter);
        for (const TColunaGrid &c : colunas) {
            TColunaGrid &n = grGrid->AddColuna(c.FieldName, c.Caption, c.Width, c.Alignment);
            n.Visible = c.Visible;
            n.Formato = c.Formato;
        }
        grGrid->AddColuna(QStringLiteral("USUEXC"), QStringLiteral("Exclusão"));
        grGrid->AddColuna(QStringLiteral("BDDATAEXCLUSAO"), QStringLiteral("Data de exclusão"));
        grGrid->AddColuna(QStringLiteral("BDHORAEXCLUSAO"), QStringLiteral("Hora de exclusão"));
    }

    pmSelecao = new QMenu(this);
    pmSelecao->setObjectName(QStringLiteral("pmSelecao"));
    // Each row ties a menu action to the member that receives it and to the selection mode it
    // triggers, so a new mode needs a row here and a case in setSelecao.
    const struct {
        QAction **membro;
        const char *nome;
        const char *texto;
        TSelecao selecao;
    } itens[] = {
        {&miSelecionarTodos, "miSelecionarTodos", "» Selecionar todos", slSelecionarTodos},
        {&miTirarSelecaoTodos, "miTirarSelecaoTodos", "» Tirar seleção de todos", slTirarTodos},
        {&miInverterSelecao, "miInverterSelecao", "» Inverter seleção", slInverter},
        {&miSelecionarAcima, "miSelecionarAcima", "» Selecionar todos acima", slSelecionarAcima},
        {&miTirarSelecaoAcima, "miTirarSelecaoAcima", "» Tirar seleção de todos acima", slTirarAcima},
        {&miSelecionarAbaixo, "miSelecionarAbaixo", "» Selecionar todos abaixo", slSelecionarAbaixo},
        {&miTirarSelecaoAbaixo, "miTirarSelecaoAbaixo", "» Tirar seleção de todos abaixo", slTirarAbaixo},
    };
    for (const auto &i : itens) {
        QAction *a = pmSelecao->addAction(QString::fromUtf8(i.texto));
        a->setObjectName(QString::fromLatin1(i.nome));
        // Copied to a local so the lambda captures the value; the table itself is gone once the
        // constructor returns.
        const int selecao = i.selecao;
        connect(a, &QAction::triggered, this, [this, selecao] { setSelecao(selecao); });
        *i.membro = a;
    }
    grGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmSelecao->popup(grGrid->viewport()->mapToGlobal(pos)); });
}

TfrConsultaLixeiraLancamento::~TfrConsultaLixeiraLancamento() = default;

QString TfrConsultaLixeiraLancamento::GetCaptionTela()
{
    return QStringLiteral("Consulta da lixeira de lançamentos da empresa");
}

TTypeConsultas TfrConsultaLixeiraLancamento::GetTipoConsulta() { return tcLixeiraLancamentos; }

TTypeCodeMasterRateio TfrConsultaLixeiraLancamento::GetTipoMasterRateio() { return tcLixeira; }

// Identifies the current record as "company;key;deletion key", or returns an empty text when there
// is no open list, no record or no deletion key. setSelecao skips records that give the empty
// text. The grid's drawing builds the same format on its own, and the two are compared as text, so
// they must change together.
QString TfrConsultaLixeiraLancamento::GetChaveListaExclusao()
{
    if (!FLancamentoDAO || !FLancamentoDAO->Active() || FLancamentoDAO->IsEmpty())
        return QString();
    const ClientDataSet &ds = FLancamentoDAO->DataSet();
    if (!ds.FindField(QStringLiteral("BDCHAVEEXCLUSAO")) || FLancamentoDAO->FN("BDCHAVEEXCLUSAO").IsNull())
        return QString();
    return QStringLiteral("%1;%2;%3")
        .arg(FLancamentoDAO->FN("BDCODEMP").AsInteger())
        .arg(FLancamentoDAO->FN("BDCHAVE").AsInteger())
        .arg(FLancamentoDAO->FN("BDCHAVEEXCLUSAO").AsInteger());
}

void TfrConsultaLixeiraLancamento::FormCreate()
{
    // The inherited FormCreate runs first, so that what it sets up is in place before buttons are
    // hidden and images appended.
    TfrConsultaLancamento::FormCreate();
    for (QWidget *w : std::initializer_list<QWidget *>{spAgruparLancamento, spTotLan, spConciliacao, btCor,
                                                       spTrocaGlobalFiltro, spGerarTransacao, spCopiar,
                                                       spTrocaProdutorRural, spSubistituirLancamentos, sepFiliais,
                                                       ToolButton2, ToolButton3,
                                                       ToolButton4, ToolButton5})
        if (w)
            w->setVisible(false);
    btIniciar->setEnabled(!FListaLixeira.isEmpty());
    // The boxes go at the end so that existing image indexes stay valid. Drawing finds them by
    // counting from the end: with 10 earlier images, ticked is 10 and unticked is 11. An image
    // appended after these two would break that.
    QList<QIcon> imagens = grGrid->Imagens();
    imagens << iconeMarca(true) << iconeMarca(false);
    grGrid->SetImagens(imagens);
}

// Slot 0 holds the companies, 1 and 2 the period, and 3 tells whether the period is of deletion or
// of the entry. A list with fewer than four slots, or without a text in slot 0, gets only the
// inherited handling.
void TfrConsultaLixeiraLancamento::SetListaObj(const TListaObj &lista)
{
    TfrConsultaLancamento::SetListaObj(lista);
    if (lista.Count() < 4 || !lista.As<TString_QZM>(0))
        return;
    // The values are copied into members because the boxes may be freed below, while the query is
    // repeated later from the members.
    m_empresas = lista.As<TString_QZM>(0)->GetValor();
    const TDateTime_QZM *d1 = lista.As<TDateTime_QZM>(1);
    const TDateTime_QZM *d2 = lista.As<TDateTime_QZM>(2);
    m_inicio = d1 ? d1->GetData() : QDate();
    m_fim = d2 ? d2->GetData() : QDate();
    // An integer slot counts as true when it is not zero; a slot of another kind counts as true
    // when it is not nil.
    m_porExclusao = lista.Kind(3) == TListaObj::SlotKind::Integer ? lista.Integer(3) != 0 : !lista.IsNil(3);
    m_temParametros = true;
    // The three boxes are freed here when the list owns them; every copy of
    // the list sees the slots empty afterwards.
    for (int i = 0; i < 3; ++i)
        if (lista.Kind(i) == TListaObj::SlotKind::Owned)
            const_cast<TListaObj &>(lista).Take(i).reset();
    carregaLixeira();
}

void TfrConsultaLixeiraLancamento::FormShow()
{
    TfrConsultaLancamento::FormShow();
    // The search starts on the key, not on the tick column ahead of it.
    if (const int chave = grGrid->GetColunaPorNome(QStringLiteral("BDCHAVE")); chave >= 0)
        grGrid->SetSelectedIndex(chave);
    // The entry query lists its own company and branches when it shows;
    // the trash lists the opener's companies.
    if (m_temParametros)
        carregaLixeira();
}

// Fills the filter from the stored parameters and opens the list. If the companies are rejected,
// the user is warned and the list shown stays as it was, without listaCarregada being emitted.
void TfrConsultaLixeiraLancamento::carregaLixeira()
{
    TFiltroLancamentoMGR &f = FLancamentoDAO->FFiltroLancamento;
    try {
        f.SetEmpresas(m_empresas);
    } catch (const std::exception &) {
        DlgWarOk(QStringLiteral("Empresa ~%1~ inválida.").arg(m_empresas));
        return;
    }
    f.FTipoConsulta = tcLixeiraLancamentos;
    f.FReferencia = 0;
    // The period goes to one pair of dates and the other pair is cleared, because the filter
    // object outlives this call and an old pair would still narrow the list.
    if (m_porExclusao) {
        f.FDataLanInicial = QDate();
        f.FDataLanFinal = QDate();
        f.FDataExclusaoInicial = m_inicio;
        f.FDataExclusaoFinal = m_fim;
    } else {
        f.FDataLanInicial = m_inicio;
        f.FDataLanFinal = m_fim;
        f.FDataExclusaoInicial = QDate();
        f.FDataExclusaoFinal = QDate();
    }
    FDtIni = m_inicio;
    FDtFim = m_fim;
    const TComandoSql cmd = FLancamentoDAO->getFiltroLancamentoFast(true, true, true, false);
    // Without a statement to run, an empty list is opened, so rows of an earlier query do not
    // remain.
    if (cmd.isEmpty()) {
        FLancamentoDAO->SelectVazio();
    } else {
        FLancamentoDAO->CommandText(cmd);
        SetFilterSearch(cmd.sql(), cmd.params);
    }
    AtualizaQuantidade();
    grGrid->viewport()->update();
    emit listaCarregada();
}

void TfrConsultaLixeiraLancamento::ListaLixeiraAlterada()
{
    btIniciar->setEnabled(!FListaLixeira.isEmpty());
    // The ticks are worked out during painting, so a repaint is enough; no record has to be read
    // again.
    grGrid->viewport()->update();
}

void TfrConsultaLixeiraLancamento::grGrid_Padrao_QZMMostraDadoImagem(const TCampoGrid &campo, bool focado,
                                                                     const QRect &rect, TCanvasGrid &canvas,
                                                                     const TColunaGrid &coluna, int &indice)
{
    // The inherited choice of image stands for the other columns; only BDCHECK is overridden
    // below.
    TfrConsultaLancamento::grGrid_Padrao_QZMMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    if (coluna.FieldName.compare(QLatin1String("BDCHECK"), Qt::CaseInsensitive) != 0)
        return;
    if (!campo.Existe(QStringLiteral("BDCHAVEEXCLUSAO")) || campo.FN(QStringLiteral("BDCHAVEEXCLUSAO")).IsNull())
        return; // a group row
    // Built from the row being painted and not from the current record, so painting does not move
    // the cursor.
    const QString item = QStringLiteral("%1;%2;%3")
                             .arg(campo.FN(QStringLiteral("BDCODEMP")).AsInteger())
                             .arg(campo.FN(QStringLiteral("BDCHAVE")).AsInteger())
                             .arg(campo.FN(QStringLiteral("BDCHAVEEXCLUSAO")).AsInteger());
    const int n = int(grGrid->Imagens().size());
    indice = FListaLixeira.contains(item) ? n - 2 : n - 1;
}

// Applies one of the seven modes by walking the records with the dataset's own cursor. Painting is
// suspended meanwhile, and the exit guard restores the record, the painting and the button on
// every way out.
void TfrConsultaLixeiraLancamento::setSelecao(int selecao)
{
    if (!FLancamentoDAO || !FLancamentoDAO->Active() || FLancamentoDAO->IsEmpty())
        return;
    const int recNo = FLancamentoDAO->GetRecNo();
    grGrid->setUpdatesEnabled(false);
    auto fim = aoSair([&] {
        FLancamentoDAO->SetRecNo(recNo);
        grGrid->setUpdatesEnabled(true);
        ListaLixeiraAlterada();
    });
    {
        const bool todos = selecao == slSelecionarTodos || selecao == slTirarTodos || selecao == slInverter;
        const bool acima = selecao == slSelecionarAcima || selecao == slTirarAcima;
        // Inverting also leaves this false, which is harmless because aplica tests for inversion
        // first.
        const bool marcar = selecao == slSelecionarTodos || selecao == slSelecionarAcima || selecao == slSelecionarAbaixo;
        auto aplica = [&] {
            const QString item = GetChaveListaExclusao();
            if (item.isEmpty())
                return;
            // Checking before adding keeps each item in the list once, even when a selection is
            // repeated.
            const bool tem = FListaLixeira.contains(item);
            if (selecao == slInverter) {
                if (tem)
                    FListaLixeira.removeAll(item);
                else
                    FListaLixeira << item;
            } else if (marcar && !tem) {
                FListaLixeira << item;
            } else if (!marcar && tem) {
                FListaLixeira.removeAll(item);
            }
        };
        if (todos) {
            FLancamentoDAO->Last(); // every packet fetched
            for (FLancamentoDAO->First(); !FLancamentoDAO->EOF(); FLancamentoDAO->Next())
                aplica();
        } else if (acima) {
            // The current row is included and the test comes after the work, so record 1 is
            // handled too: starting at 3, the rows visited are 3, 2 and 1.
            for (FLancamentoDAO->SetRecNo(recNo);;) {
                aplica();
                if (FLancamentoDAO->GetRecNo() <= 1)
                    break;
                FLancamentoDAO->Prior();
            }
        } else {
            // Also starts on the current row: from 3 in a list of five, rows 3, 4 and 5 are
            // visited.
            for (FLancamentoDAO->SetRecNo(recNo); !FLancamentoDAO->EOF(); FLancamentoDAO->Next())
                aplica();
        }
    }
}

// Hands the ticked items to the recovery, then asks the database what is still in the trash
// instead of assuming that all of them were recovered.
void TfrConsultaLixeiraLancamento::btIniciarClick()
{
    if (FListaLixeira.isEmpty())
        return;
    // Messages of an earlier run would otherwise be shown again at the end.
    Inconsistencias_QZM->Clear();
    const QStringList lista = FListaLixeira;
    FLancamentoDAO->RecuperarLancamentosLixeira(this, FCodEmpresa, lista, BloqueioLancamento_QZM, Inconsistencias_QZM,
                                                GetTransacao());
    // What left the trash leaves the list; what stayed keeps its tick.
    Connection &c = FLancamentoDAO->GetConnection();
    QStringList restantes;
    for (const QString &s : lista) {
        const Item i = itemDe(s);
        // The deletion key is compared because one entry key may have several in the trash: if 77
        // was recovered and 80 was not, only the item ending in 80 keeps its tick.
        if (TLancamentoMGR::ChavesLixeira(c, i.empresa, i.chave).contains(i.chaveExclusao))
            restantes << s;
    }
    // Replaced before the query is repeated, so the refreshed rows are painted with the remaining
    // ticks.
    FListaLixeira = restantes;
    RepeteConsultaNoRegistro();
    ListaLixeiraAlterada();
    if (Inconsistencias_QZM->Count() > 0)
        Inconsistencias_QZM->Execute();
}

void TfrConsultaLixeiraLancamento::FormCloseQuery(bool &canClose)
{
    TfrConsultaLancamento::FormCloseQuery(canClose);
    if (!canClose)
        return;
    // The class name reported by Qt includes the namespace, hence the comparison of its ending.
    // With another kind of parent, the screen closes without a question.
    QWidget *dono = qobject_cast<QWidget *>(parent());
    if (!dono || !QByteArray(dono->metaObject()->className()).endsWith("TfrRelContasMovimentadas"))
        return;
    // Answering no only skips the refresh; canClose stays true and the screen still closes.
    if (MessageDlgQZM(QStringLiteral("Atualizar a visualização do relatório %1?").arg(dono->windowTitle()), mtInformation,
                      mbYesNo) != mrYes)
        return;
    setEnabled(false);
    // A zero timer delays the click until control is back in the event loop, after this close
    // handler has returned. With the button as context, the click is dropped if the button is
    // destroyed first.
    if (auto *previa = dono->findChild<QToolButton *>(QStringLiteral("spPreviaImpressao")))
        QTimer::singleShot(0, previa, [previa] { previa->click(); });
}

// Makes the class known under its name; the finalization removes it using the same constant, so
// the two cannot drift apart.
void uConsultaLixeiraLancamento_Initialization()
{
    RegisterClass<TfrConsultaLixeiraLancamento>(QString::fromLatin1(kClasseLixeira));
}

void uConsultaLixeiraLancamento_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseLixeira)); }

} // namespace zorv
