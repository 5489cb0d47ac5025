/*
 * Shows the accounts of an I157 preparation in a grid and lets the user set their destination
 * account and participant. SetListaObj works out the chart, the preparation and the opener, then
 * MontaLinhas loads the rows and, for a process screen, fills in balances, splits accounts by cost
 * centre and lists the inconsistencies found. Saving a cell writes the destination and rebuilds
 * the rows without repeating the comparison. FDAOPreparacao and FDAOFactory have to point to the
 * same manager, as loading uses the first and editing the second.
 */
#include "sped_ecd/uConfiguraPreparacaoContasECDI157.h"

#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"
#include "platform/accounting/TPLANO_PADRAO_ECD_I157MGR.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"
#include "sped_ecd/uConfiguraPreparacaoECDI157.h"

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrConfiguraPreparacaoContasECDI157::TfrConfiguraPreparacaoContasECDI157(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConfiguraPreparacaoContasECDI157"));
    setWindowTitle(QStringLiteral("Preparação transferência de saldos"));
    resize(1150, 620);
    spVerificaSaldos = AddBotao(QStringLiteral("spVerificaSaldos"), QStringLiteral("Verificar saldos"),
                                QStringLiteral("Verificar saldos..."), style()->standardIcon(QStyle::SP_BrowserReload));
    tbBarraConsulta->MoveBefore(spVerificaSaldos, spFechar);
    connect(spVerificaSaldos, &QToolButton::clicked, this, [this] { spVerificaSaldosClick(); });
    montaPainelDescricao();

    FEditor = new TEditorCelulaGrade(grGrid);
    FEditor->OnSalvar = [this](const QString &campo, int codigo) { salvaCelula(campo, codigo); };
    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int) { AtualizaDescricao(); });
    // Left and Right only change the column, so the description of the current row still holds;
    // other keys may have moved to another row.
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            AtualizaDescricao();
        if (key == Qt::Key_F2)
            EditaCelulaAtual();
    });
}

TfrConfiguraPreparacaoContasECDI157::~TfrConfiguraPreparacaoContasECDI157() = default;

void TfrConfiguraPreparacaoContasECDI157::montaPainelDescricao()
{
    pnDescricao = TfrConfiguraPreparacaoECDI157::MontaPainelDescricao(pnCliente, lbConta, lbParticipante);
    layoutCliente->addWidget(pnDescricao);
}

TDAOFactory *TfrConfiguraPreparacaoContasECDI157::SetDAOFactory()
{
    // MontaLinhas writes balances and adds rows in the data set alone, where a filter run by the
    // database would not see them.
    FForcaFiltroEmMemoria = true;
    FDAOPreparacao = TPLANOS_TPLA_ECD_I157MGR::CreateMgr(this);
    FDAOPreparacao->setObjectName(QStringLiteral("FDAOPreparacao"));
    // Opened on no preparation, so the base does not list the whole table.
    FDAOPreparacao->SelectPreparacao(0, 0);
    FSQLMGRAux = TSQLMGR::CreateMgr(this);
    grGrid->SetImagens({IconeCadeadoI157()});
    // Index of the padlock in the one-image list set just above; grGridMostraDadoImagem hands it
    // to the grid.
    FBmpLock = 0;
    montaColunas();
    return FDAOPreparacao;
}

void TfrConfiguraPreparacaoContasECDI157::montaColunas()
{
    // Field names matter beyond display: MontaLinhas looks up the cost-centre and balance columns
    // by them, and the cell editing and drawing methods choose their behaviour from them.
    grGrid->ClearColunas();
    grGrid->AddColuna(QStringLiteral("BDCODTPLAI157"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDCTALONI157"), QStringLiteral("Classificação"), 110);
    grGrid->AddColuna(QStringLiteral("BDCC_ANT"), QStringLiteral("C.C. Anterior"), 50);
    grGrid->AddColuna(QStringLiteral("BDNOMCTAI157"), QStringLiteral("Nome"), 300);
    grGrid->AddColuna(QStringLiteral("BDTIPCTA"), QStringLiteral("Tipo"), 40, Qt::AlignCenter);
    grGrid->AddColuna(QStringLiteral("BDCODTPLA"), QStringLiteral("Conta"), 80);
    grGrid->AddColuna(QStringLiteral("BDNOMCTA"), QStringLiteral("Nome"), 200).Visible = false;
    grGrid->AddColuna(QStringLiteral("BDCTALON"), QStringLiteral("Classificação"), 110).Visible = false;
    grGrid->AddColuna(QStringLiteral("BDCODTER"), QStringLiteral("Participante"), 90, Qt::AlignCenter);
    grGrid->AddColuna(QStringLiteral("BDCC_ATU"), QStringLiteral("C.C. Atual"), 50);
    grGrid->AddColuna(QStringLiteral("BDNOMETER"), QStringLiteral("Nome participante"), 200).Visible = false;
    grGrid->AddColuna(QStringLiteral("BDSALDO"), QStringLiteral("Saldo"), 100).Formato = QStringLiteral("#,##0.00");
    grGrid->AddColuna(QStringLiteral("BDDEBCRE"), QStringLiteral("D/C"), 30, Qt::AlignCenter);
}

void TfrConfiguraPreparacaoContasECDI157::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // Rows come from the preparation and only their destination is edited here, so the base
    // screen's record buttons are hidden once its own FormShow has run.
    for (QToolButton *b : {spNovo, spEditar, spExcluir, spExcluirTodos, spImpressora})
        b->setVisible(false);
    spVerificaSaldos->setEnabled(FLayoutA);
    // Typing finds the old account from the start of the column.
    spPesquisaInicio->setChecked(true);
}

// Reads the opener's parameters, whose meaning depends on the first one. With a process screen
// there, the third is an edit that yields both the chart (GetCodigoPlanoContas) and the company
// (its own value), and further parameters bring the manager, branches and bookkeeping kind. With
// any other opener the third is the chart itself, as an edit or a plain number.
void TfrConfiguraPreparacaoContasECDI157::SetListaObj(const TListaObj &lista)
{
    TfrConsulta_Padrao_QZM::SetListaObj(lista);
    FLayoutA = lista.As<TfrProcesso_Padrao_QZM>(0) != nullptr;
    auto *edPreparacao = lista.As<TEdit_Codigo_Search_QZM>(1);
    // The preparation may come as an edit, whose current value is taken, or directly as a number.
    FCodPlaPadraoI157 = edPreparacao ? edPreparacao->ValorInteger() : int(lista.Integer(1));
    FEditPlano = lista.As<TEdit_Codigo_Search_QZM>(2);
    if (FLayoutA) {
        FCodPlaPadrao = FEditPlano ? FEditPlano->GetCodigoPlanoContas() : 0;
        // The three references are switched together, so that loading, editing and the grid work
        // on the same rows. Without a manager in the list, the one made in SetDAOFactory stays in
        // use.
        if (auto *contas = lista.As<TPLANOS_TPLA_ECD_I157MGR>(3)) {
            // The grid shows the export's manager, with its balance items.
            FDAOPreparacao = contas;
            FDAOFactory = contas;
            grGrid->SetDAOFactory(contas);
        }
        auto *filiais = lista.As<TListaFiliais>(4);
        FCodEmp = filiais ? filiais->getCheckedItens() : QString();
        // With no branch checked, the comparison falls back to the company in the opener's edit.
        if (FCodEmp.isEmpty() && FEditPlano)
            FCodEmp = QString::number(FEditPlano->ValorInteger());
        FContabilizacao = int(lista.Integer(5));
    } else {
        FCodPlaPadrao = FEditPlano ? FEditPlano->ValorInteger() : int(lista.Integer(2));
    }
    spVerificaSaldos->setEnabled(FLayoutA);

    // A short-lived manager without an owner, used for one lookup on the connection already open.
    TPLANO_PADRAO_ECD_I157MGR preparacao(nullptr);
    preparacao.SetConnection(&FDAOPreparacao->GetConnection());
    FPlanoCentroCusto = preparacao.GetCodigoCentroCusto(FCodPlaPadrao, FCodPlaPadraoI157);
    // A code of zero or less means the preparation has no cost-centre plan, and accounts then keep
    // a single row with one total.
    FUsaCentroCusto = FPlanoCentroCusto > 0;
    FContasParticipantes = ContasComParticipanteI157(FDAOPreparacao->GetConnection(), FCodPlaPadrao);
    // These values must all be set first, because the load reads the chart, the preparation, the
    // company and the cost-centre choice. Asking for the comparison does nothing when the opener
    // is not a process screen, as MontaLinhas returns before it.
    MontaLinhas(true);
}

// Reloads the preparation and rebuilds the grid's rows. `comparacao` also gathers the balance sums
// anew and shows the inconsistencies; without it the rows are rebuilt but the sums of the last
// comparison are left alone.
void TfrConfiguraPreparacaoContasECDI157::MontaLinhas(bool comparacao)
{
    // An open cell editor belongs to a row that is about to be replaced.
    FEditor->Fecha();
    TPLANOS_TPLA_ECD_I157MGR &dao = *FDAOPreparacao;
    ClientDataSet &ds = dao.DataSet();
    // The loop below addresses rows by number. An active index could move a row when it is posted,
    // so none is set until the positional work is over.
    ds.SetIndexFieldNames(QString());
    dao.SelectPreparacao(FCodPlaPadrao, FCodPlaPadraoI157);
    // The rows split here are the grid's own, never to be applied.
    ds.SetLogChanges(false);

    // Destination cost centre of each old cost centre, by its classification.
    QHash<QString, QVariant> centroAtual;
    const TConsultaI157 consulta = TCENTROS_TPCC_I157MGR::GetSQLConsulta(FCodPlaPadrao, FCodPlaPadraoI157);
    FSQLMGRAux->SetConnection(&dao.GetConnection());
    FSQLMGRAux->CommandText(consulta.sql, eaNone, false, consulta.params);
    // If a classification came twice, the last row read would win, since insert replaces the
    // earlier value.
    for (FSQLMGRAux->First(); !FSQLMGRAux->EOF(); FSQLMGRAux->Next())
        centroAtual.insert(FSQLMGRAux->FN("BDCTALONI157").AsString(), FSQLMGRAux->FN("BDCODTPCC").AsVariant());

    const int colunaCCAnt = grGrid->GetColunaPorNome(QStringLiteral("BDCC_ANT"));
    const int colunaCCAtu = grGrid->GetColunaPorNome(QStringLiteral("BDCC_ATU"));
    grGrid->SetColunaLargura(grGrid->GetColunaPorNome(QStringLiteral("BDSALDO")), 100);
    grGrid->SetColunaLargura(grGrid->GetColunaPorNome(QStringLiteral("BDDEBCRE")), 30);
    // This layout shows no balances: both cost-centre columns are made visible, the rows stay as
    // loaded, and neither splitting nor comparison takes place.
    if (!FLayoutA) {
        for (int c : {colunaCCAnt, colunaCCAtu}) {
            grGrid->SetColunaVisivel(c, true);
            grGrid->SetColunaLargura(c, 50);
        }
        ds.First();
        return;
    }

    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kBarra);
    status->setPrimaryStatusLabel(QStringLiteral("Validando saldos..."));
    ds.DisableControls();
    // Turns the controls back on at every exit from here, including an exception; otherwise the
    // grid would stop following the data set.
    auto reativa = aoSair([&ds] { ds.EnableControls(); });
    for (int c : {colunaCCAnt, colunaCCAtu}) {
        grGrid->SetColunaVisivel(c, FUsaCentroCusto);
        grGrid->SetColunaLargura(c, 50);
    }
    if (comparacao)
        FSomaSaldos = TPLANOS_TPLA_ECD_I157MGR::criaListaSomaSaldos();

    // Counted before any row is added. Appended cost-centre rows land after this position and are
    // not visited again: with 3 accounts, two rows added for the first become records 4 and 5, and
    // the loop still ends at 3.
    const int total = ds.RecordCount();
    status->setPrimaryMaxProgress(total);
    QList<int> semLinhaPropria;   // accounts shown only through their cost-centre rows
    for (int registro = 1; registro <= total; ++registro) {
        ds.SetRecNo(registro);
        status->setPrimaryStatusLabel(QStringLiteral("Validando saldos... (%1)").arg(registro));
        status->setPrimaryStatusProgress(registro);
        const QList<TItemSaldoI157> itens = dao.ItensDaConta(ds.FN("BDCTALONI157").AsString());
        // Read once per account, before rows are added. Accounts without a destination still show
        // their balance but stay out of the sums to compare.
        const bool comDestino = ds.FN("BDCODTPLA").AsInteger() > 0;
        if (!FUsaCentroCusto) {
            const TSaldoDC saldo = TPLANOS_TPLA_ECD_I157MGR::SomaItensSemCentroCusto(itens);
            ds.Edit();
            ds.FN("BDDEBCRE").SetValue(saldo.debCre);
            ds.FN("BDSALDO").SetAsCurrency(saldo.saldo);
            ds.Post();
            // The sum receives the manager and not a value, so it has to run while the row just
            // posted is still the current one.
            if (comparacao && comDestino)
                TPLANOS_TPLA_ECD_I157MGR::adicionaAoSaldo(*FSomaSaldos, dao);
            continue;
        }
        bool manterLinhaConta = true;
        const QList<TLinhaCentroCustoI157> linhas = TPLANOS_TPLA_ECD_I157MGR::LinhasPorCentroCusto(itens, manterLinhaConta);
        // An account without balance items keeps its loaded row, with no balance written to it.
        if (linhas.isEmpty())
            continue;
        // The account's values are copied before any Append, which makes a new blank row current
        // and leaves nothing to read them from.
        QVariantList conta;
        for (int f = 0; f < ds.FieldCount(); ++f)
            conta << ds.Fields(f).AsVariant();
        for (const TLinhaCentroCustoI157 &linha : linhas) {
            // An empty old cost centre stands for the account's own row, which is edited in place.
            // An earlier pass may have appended a row and moved the cursor, hence the return to
            // `registro`.
            if (linha.BDCC_ANT.isEmpty()) {
                ds.SetRecNo(registro);
                ds.Edit();
            } else {
                ds.Append();
                for (int f = 0; f < ds.FieldCount(); ++f)
                    ds.Fields(f).SetValue(conta.at(f));
                // A cost centre without a destination is not in the map, and value() then gives an
                // invalid QVariant, so no code is shown for it.
                ds.FN("BDCC_ATU").SetValue(centroAtual.value(linha.BDCC_ANT));
            }
            ds.FN("BDCC_ANT").SetValue(linha.BDCC_ANT);
            ds.FN("BDDEBCRE").SetValue(linha.BDDEBCRE);
            ds.FN("BDSALDO").SetAsCurrency(linha.BDSALDO);
            ds.Post();
            if (comparacao && comDestino)
                TPLANOS_TPLA_ECD_I157MGR::adicionaAoSaldo(*FSomaSaldos, dao);
        }
        // Prepending keeps the highest number in front: accounts 2 and 5 give the list 5, 2.
        // Deleting them here instead would shift the rows the loop has yet to visit.
        if (!manterLinhaConta)
            semLinhaPropria.prepend(registro);
    }
    // Later rows first, so the earlier positions still hold.
    for (int registro : semLinhaPropria) {
        ds.SetRecNo(registro);
        ds.Delete();
    }
    // Sorting brings the rows appended at the end next to their account, ordered by old cost
    // centre.
    ds.SetIndexFieldNames(QStringLiteral("BDCTALONI157;BDCC_ANT"));
    status->Finalize();

    if (comparacao && FSomaSaldos) {
        bool temInconsistencia = false;
        const QStringList linhas = TPLANOS_TPLA_ECD_I157MGR::geraInconsistenciaSaldo(
            this, *FSomaSaldos, dao, FCodEmp, FContabilizacao, FCodPlaPadrao, temInconsistencia, FPlanoCentroCusto);
        // The list of the previous check is discarded, so repeated checks do not pile up old
        // messages.
        delete FInconsistencias;
        FInconsistencias = new TInconsistencias_QZM(this);
        for (const QString &l : linhas)
            FInconsistencias->Add_Atencao(l);
        if (FInconsistencias->Count() > 0)
            FInconsistencias->Execute();
    }
    ds.First();
}

// Repeats the whole load with the comparison, so destinations changed since the last check are
// counted. An error is shown to the user and the quantity is refreshed either way.
void TfrConfiguraPreparacaoContasECDI157::spVerificaSaldosClick()
{
    if (!FLayoutA)
        return;
    try {
        MontaLinhas(true);
    } catch (const std::exception &e) {
        DlgErrOk(QString::fromUtf8(e.what()));
    }
    AtualizaQuantidade();
}

void TfrConfiguraPreparacaoContasECDI157::spAtualizarClick()
{
    try {
        MontaLinhas(false);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível atualizar a lista: ") + QString::fromUtf8(e.what()));
    }
    AtualizaQuantidade();
}

bool TfrConfiguraPreparacaoContasECDI157::contaTemParticipante(int conta) const
{
    return conta > 0 && FContasParticipantes.contains(conta);
}

void TfrConfiguraPreparacaoContasECDI157::AtualizaDescricao()
{
    // Cleared before the checks, so an empty or closed list does not keep the description of a row
    // no longer there.
    lbConta->clear();
    lbParticipante->clear();
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty() || FDAOFactory->EOF())
        return;
    const ClientDataSet &ds = FDAOFactory->DataSet();
    TfrConfiguraPreparacaoECDI157::DescreveContaDestino(ds, lbConta, lbParticipante);
}

void TfrConfiguraPreparacaoContasECDI157::EscolheRegistro() { EditaCelulaAtual(); }

bool TfrConfiguraPreparacaoContasECDI157::EditaCelulaAtual()
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty())
        return false;
    const QString campo = grGrid->GetSelectedField().toUpper();
    const ClientDataSet &ds = FDAOFactory->DataSet();
    // The participant check uses the row's current destination account; without one the code is 0,
    // which contaTemParticipante refuses.
    return TfrConfiguraPreparacaoECDI157::AbreEdicaoConta(FEditor, campo, ds, FUltimaContaPreparada, FEditPlano,
                                                          contaTemParticipante(int(ds.FN("BDCODTPLA").AsInteger())));
}

void TfrConfiguraPreparacaoContasECDI157::salvaCelula(const QString &campo, int codigo)
{
    ClientDataSet &ds = FDAOFactory->DataSet();
    // The rebuild ends on the first row, so the position is kept and restored by moving on from
    // there: row 7 means a move of 6. It is a position and not a key, so it depends on the rows
    // keeping their order.
    const int registro = ds.GetRecNo();
    TfrConfiguraPreparacaoECDI157::GravaContaDestino(this, ds, campo, codigo, FCodPlaPadraoI157, FCodPlaPadrao,
                                                     FUltimaContaPreparada);
    MontaLinhas(false);
    if (registro > 1)
        ds.MoveBy(registro - 1);
    AtualizaDescricao();
}

void TfrConfiguraPreparacaoContasECDI157::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                           TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString nome = coluna.FieldName.toUpper();
    // Changes only the text drawn, not the field. Zero codes come out blank, so an account without
    // a destination or participant does not show a 0.
    if (nome == QLatin1String("BDTIPCTA"))
        texto = TfrConfiguraPreparacaoECDI157::TextoTipo(campo.AsInteger());
    else if (nome == QLatin1String("BDCODTPLA") || nome == QLatin1String("BDCODTER") || nome == QLatin1String("BDCC_ATU"))
        texto = campo.AsInteger() > 0 ? QString::number(campo.AsInteger()) : QString();
    const TCampoGrid tipo = campo.FN(QStringLiteral("BDTIPCTA"));
    // The null test comes first because a null field could otherwise read as 0 and be painted like
    // a row of type 0.
    if (!tipo.IsNull() && tipo.AsInteger() == 0)
        canvas.FontColor = QColor(Qt::blue);
}

void TfrConfiguraPreparacaoContasECDI157::grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                                 TCanvasGrid &canvas, const TColunaGrid &coluna, int &indice)
{
    TfrConsulta_Padrao_QZM::grGridMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    // The padlock marks the participant cell of rows whose destination account is missing or takes
    // no participant, the same test EditaCelulaAtual passes on when editing starts.
    if (coluna.FieldName.compare(QLatin1String("BDCODTER"), Qt::CaseInsensitive) == 0
        && !contaTemParticipante(int(campo.FN(QStringLiteral("BDCODTPLA")).AsInteger())))
        indice = FBmpLock;
}

void uConfiguraPreparacaoContasECDI157_Initialization()
{
    // Openers that load screens by name need this registration first, and the finalization removes
    // it under the same text.
    RegisterClass<TfrConfiguraPreparacaoContasECDI157>(QStringLiteral("TfrConfiguraPreparacaoContasECDI157"));
}

void uConfiguraPreparacaoContasECDI157_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConfiguraPreparacaoContasECDI157"));
}

} // namespace zorv
