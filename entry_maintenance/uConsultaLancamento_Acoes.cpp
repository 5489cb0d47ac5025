// The entry query's maintenance actions: reconciliation ticks, deletion of
// one or of every listed entry, F4 (change or copy), copy and cut, bulk
// alteration, manual transactions, withholding data and the apportionment
// viewer. Every refusal stops before any data changes.

#include "entry_maintenance/uConsultaLancamento.h"
#include "entry_maintenance/ConsultaLancamentoConsultas.h"
#include "entry_maintenance/uConsultaLancamento_Impl.h"
#include "entry_maintenance/uAlteracaoCamposLancamentoNovo.h"

#include "entries/uLancamento.h"
#include "entries/uRateioLan.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/MarcasConciliacao.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/accounting/TZORV_EMPRESA_TTRANSLANMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include "platform/ui/EditsPadrao.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Holds UTF-8 bytes because of the accented letter, so it goes through QString::fromUtf8 before it
// is handed to the deletion check in spExcluirClick.
const char *const kOrigemExclusao = "consulta de lançamentos";

// Types of entries that F4 may only copy (integrations and generated entries).
bool tipoSomenteCopia(int tipo)
{
    // F4 on the key column still offers a copy for these types; on another column it shows only a
    // notice naming the type. Type 15 under BDVALOR, for instance, ends in the notice, and under
    // BDCHAVE in the copy path.
    static const int tipos[] = {3, 4, 5, 10, 39, 15, 100, 200, 400, 23, 600, 601, 37};
    for (int t : tipos)
        if (t == tipo)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Reconciliation tick
// ---------------------------------------------------------------------------

void TfrConsultaLancamento::setLancamentoConciliado()
{
    // Trash rows, group rows and rows whose key is zero or negative leave silently, before the
    // column is looked at, so even SetConsultaSoletrada is not called for them.
    if (FLixeira || !temLinha() || linhaDeGrupo() || valorLinha("BDCHAVE").toLongLong() <= 0)
        return;
    // The selected column decides the side: BDCONCD is debit and BDCONCC is credit. On another
    // column the action changes no tick and only passes true to SetConsultaSoletrada.
    const QString coluna = grGrid->GetSelectedField().toUpper();
    if (coluna != QLatin1String("BDCONCD") && coluna != QLatin1String("BDCONCC")) {
        SetConsultaSoletrada(true);
        return;
    }
    const bool debito = coluna == QLatin1String("BDCONCD");
    // This is the state the grid shows, not a fresh read from the server. It travels to the marks
    // service together with the wanted state, so the service can tell that someone changed the
    // side in the meantime.
    const bool atual = consulta_lancamento::verdadeiro(valorLinha(debito ? "BDCONCD" : "BDCONCC").toString());
    const int empresa = valorLinha("BDCODEMP").toInt();
    const qint64 chave = valorLinha("BDCHAVE").toLongLong();

    // Removing a tick needs an administrator's release, once per screen.
    if (atual && !FPodeDesconciliar) {
        // An empty result, meaning nobody was identified, ends the action with both release fields
        // as they were.
        const auto usuario = TUsuarioMGR::IdentificaUsuario(this, QStringLiteral("Desconciliar lançamentos"));
        if (!usuario)
            return;
        // Kept in members so that a granted release serves later clicks. A user who is not an
        // administrator leaves the flag false, and the next attempt asks for identification again.
        FPodeDesconciliar = usuario->administrador;
        FUsuarioDesconciliar = usuario->nome;
        if (!FPodeDesconciliar) {
            DlgWarOk(QStringLiteral("Somente um usuário administrador pode desconciliar lançamentos."));
            return;
        }
    }

    // An entry pending on the side it has is asked about first.
    const int pendente = valorLinha("BDCONCILIACAOPENDENTE").toInt();
    // An account of zero or less means the entry lacks that side. Pending state 3 always counts as
    // fully pending, 2 only without a debit account and 1 only without a credit account. With
    // state 2, debit 0 and credit 500 the question is asked; with state 2 and both accounts filled
    // it is not.
    const bool semDebito = valorLinha("BDDEBITO").toInt() <= 0;
    const bool semCredito = valorLinha("BDCREDITO").toInt() <= 0;
    const bool todoPendente = pendente == 3 || (pendente == 2 && semDebito) || (pendente == 1 && semCredito);
    bool novo = !atual;
    if (todoPendente) {
        if (MessageDlgQZM(QStringLiteral("Lançamento com conciliação pendente, deseja alterá-lo?"), mtConfirmation,
                          mbYesNo) != mrYes)
            return;
        // A confirmed pending entry is always ticked, never toggled: if the cell already shows a
        // tick, the mark goes out as true to true. The release check above has run by then,
        // because it looks only at the shown state.
        novo = true;
    }
    // The grid's dataset takes the flag as the text TRUE or FALSE, while the marks service takes
    // the boolean itself.
    const QString texto = novo ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // The shared marks service stores flag, kind, pending state and the
    // audit record in one transaction, refusing under an open
    // reconciliation centre, in an archived period or when another user
    // changed the side; the release this screen obtained above stands.
    Connection &c = FLancamentoAlterando->GetConnection();
    TMarcasConciliacao marcas(c, this);
    // The service asks this callback for a release, and it answers with the name and administrator
    // flag kept on the screen. It captures this, which is fine as long as the service object stays
    // local to the method.
    marcas.SetLiberacao([this]() -> std::optional<TUsuarioMGR::TUsuarioLiberacao> {
        return TUsuarioMGR::TUsuarioLiberacao{0, FUsuarioDesconciliar, FPodeDesconciliar};
    });
    // Starts as the old state, so a successful result that carries no marks leaves the pending
    // column as it was.
    int pendenteNovo = pendente;
    try {
        // The mark holds company, key, side (0 debit, 1 credit), shown state and wanted state.
        // Clicking an empty BDCONCC cell of key 120 in company 7 sends 7, 120, 1, false, true.
        const TMarcasConciliacao::Resultado r = marcas.Aplica({{empresa, chave, debito ? 0 : 1, atual, novo}});
        // Nothing has been touched in the local dataset yet, so a refusal needs no undo. A refusal
        // without a message ends silently.
        if (!r.gravado) {
            if (!r.mensagem.isEmpty())
                DlgWarOk(r.mensagem);
            return;
        }
        if (!r.marcas.empty())
            pendenteNovo = r.marcas.front().pendente;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível alterar a conciliação: ") + QString::fromUtf8(e.what()));
        return;
    }
    // The database already has the new state here; this block only brings the listed row in line
    // with it. That is why a failure below is not reported as a failed tick.
    try {
        ClientDataSet &ds = FLancamentoDAO->DataSet();
        ds.Edit();
        ds.FN(coluna).SetValue(texto);
        // The pending column is written only when the dataset carries it, since FN is asked for a
        // column by name.
        if (ds.FieldIndex(u"BDCONCILIACAOPENDENTE") >= 0)
            ds.FN("BDCONCILIACAOPENDENTE").SetValue(pendenteNovo);
        ds.Post();
        // The server already holds the change: nothing to apply later.
        ds.MergeChangeLog();
    } catch (const std::exception &) {
        // A failed local edit may leave the dataset in edit state, so it is cancelled before the
        // query is run again to fetch the stored values.
        if (FLancamentoDAO->GetState() != sdBrowserDAO)
            FLancamentoDAO->Cancel();
        RepeteConsultaNoRegistro();
    }
    grGrid->viewport()->update();
    SetConsultaSoletrada(true);
}

// ---------------------------------------------------------------------------
// Deletion
// ---------------------------------------------------------------------------

bool TfrConsultaLancamento::PodeDeletarRegistro()
{
    // When the query was opened by the entry screen's search, only rows of the company in that
    // screen's edCODEMP may be deleted; otherwise the base class decides. Both deletion buttons
    // return without a message when this is false.
    if (abertoPelaBusca() && temLinha())
        return valorLinha("BDCODEMP").toInt() == telaLancamento()->edCODEMP->ValorInteger();
    return TfrConsulta_Padrao_QZM::PodeDeletarRegistro();
}

bool TfrConsultaLancamento::confirmaExclusao(int quantidade)
{
    const QString pergunta = quantidade == 1
                                 ? QStringLiteral("Confirma a exclusão do registro selecionado?")
                                 : QStringLiteral("Confirma a exclusão dos ~%1~ registros selecionados?").arg(quantidade);
    return DlgConfSimNao(pergunta) == mrYes;
}

// Works in two passes. The first moves the dataset through the selected rows and checks them one
// by one, and a single refusal abandons the whole selection. Only then does it ask for
// confirmation and pass the surviving row indexes to excluiLancamentos.
void TfrConsultaLancamento::spExcluirClick()
{
    if (!temLinha())
        return;
    if (!getPermissaoExcluir()) {
        DlgWarOk(QStringLiteral("Você não tem permissão para excluir registros nesta tela."));
        return;
    }
    if (!PodeDeletarRegistro())
        return;
    QList<int> linhas = grGrid->GetLinhasSelecionadas();
    if (linhas.isEmpty())
        return;
    TEdit_Codigo_Search_QZM *ed = EditEmpresaAcao();
    const int empresaEdit = ed ? ed->ValorInteger() : FCodEmpresa;
    // valorLinha reads the dataset's current record, so the loop has to move it. The position is
    // kept here, and each exit from the checks puts it back.
    const int atual = FLancamentoDAO->GetRecNo();
    ClientDataSet &ds = FLancamentoDAO->DataSet();
    // Every selected entry passes the checks before any is deleted.
    QList<int> validas;
    for (int r : linhas) {
        // Grid rows count from 0 and dataset records from 1, so row 0 is record 1.
        ds.SetRecNo(r + 1);
        // Group rows are skipped, not refused. A selection made only of group rows leaves validas
        // empty and ends without a question.
        if (linhaDeGrupo())
            continue;
        const int tipo = valorLinha("BDTIPOLAN").toInt();
        const int empresa = valorLinha("BDCODEMP").toInt();
        const qint64 chave = valorLinha("BDCHAVE").toLongLong();
        // The type check and the period lock further down apply to live entries only; the
        // integration check between them also applies to the trash.
        if (!FLixeira) {
            const QString recusa = FLancamentoDAO->GetInconsistenciaExclusaoTipo(
                this, tipo, empresa, chave, empresaEdit, QString::fromUtf8(kOrigemExclusao));
            if (!recusa.isEmpty()) {
                DlgWarOk(recusa);
                ds.SetRecNo(atual);
                return;
            }
        }
        // Types 100 and 200 are refused unless the row has a non-null BDAGRUPADOR. A type 100 row
        // with that column null stops the deletion, while the same type with a value there goes on
        // to the next check.
        const bool membroDeGrupo = temCampo("BDAGRUPADOR") && !valorLinha("BDAGRUPADOR").isNull();
        if (!membroDeGrupo && (tipo == 100 || tipo == 200)) {
            DlgWarOk(QStringLiteral("Este lançamento é de integração, e não pode ser excluído."));
            ds.SetRecNo(atual);
            return;
        }
        if (!FLixeira) {
            TBloqueioLancamento_QZM bloqueio(this, &FLancamentoDAO->GetConnection());
            const QDate data = valorLinha("BDDATA").toDate();
            // Execute returns true when the entry is locked. The entry's own date is both ends of
            // the period, so the test covers that single day and its two accounts.
            if (bloqueio.Execute(empresa, data, data, valorLinha("BDDEBITO").toInt(), valorLinha("BDCREDITO").toInt(),
                                 tipo, false)) {
                ds.SetRecNo(atual);
                return;
            }
        }
        validas << r;
    }
    ds.SetRecNo(atual);
    if (validas.isEmpty())
        return;
    if (!confirmaExclusao(int(validas.size())))
        return;
    // The indexes refer to the dataset's present order, so nothing may sort or requery it between
    // the checks and this call.
    excluiLancamentos(validas);
    pAbilitaY570();
    atualizaGradesCentroCusto();
}

// Deletes the whole list, so the locks are tested for the list as a whole, over its period and
// then per account, not row by row as in spExcluirClick.
void TfrConsultaLancamento::spExcluirTodosClick()
{
    if (!temLinha())
        return;
    if (!getPermissaoExcluir()) {
        DlgWarOk(QStringLiteral("Você não tem permissão para excluir registros nesta tela."));
        return;
    }
    if (!PodeDeletarRegistro())
        return;
    // The listed entries as the manager chooses them (one row per entry,
    // the table's own columns): their period and accounts.
    getSelectLancamentos_X();
    // An empty command means there is no list to act on, and the action ends before any lock is
    // tested or question asked.
    const TComandoSql lista = FLancamentoDAO->getFiltroLancamentoFast(false, true, false, false);
    if (lista.isEmpty())
        return;
    Connection &c = FLancamentoDAO->GetConnection();
    QDate inicio, fim;
    QList<int> contas;
    try {
        // A list that yields no valid start or end date has no period to test for locks, so the
        // action stops here.
        const PeriodoContasLista p = periodoEContasDaLista(c, lista);
        if (!p.inicio.isValid() || !p.fim.isValid())
            return;
        inicio = p.inicio;
        fim = p.fim;
        contas = p.contas;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível ler os lançamentos a excluir: ") + QString::fromUtf8(e.what()));
        return;
    }
    TBloqueioLancamento_QZM bloqueio(this, &c);
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    // This general test over the period runs for the trash as well; true means locked, and the
    // action ends.
    if (bloqueio.Execute(this, FCodEmpresa, inicio, fim, QStringLiteral("frLancamento"), usuario, tsZorvanta, false))
        return;
    // Live entries are tested once more for each account over the same period. With accounts 11
    // and 52 in the list there are two calls, and either one can stop the deletion.
    if (!FLixeira)
        for (int conta : contas)
            if (bloqueio.Execute(this, FCodEmpresa, inicio, fim, QStringLiteral("frLancamento"), usuario, tsZorvanta,
                                 false, {conta}))
                return;
    // Every row of the list, also those not fetched yet.
    ClientDataSet &ds = FLancamentoDAO->DataSet();
    // Must come before VisibleCount: without it the count and the indexes would cover only the
    // rows fetched so far, and the remaining entries would stay.
    ds.FetchAll();
    QList<int> linhas;
    const int n = ds.VisibleCount();
    for (int i = 0; i < n; ++i)
        linhas << i;
    if (DlgConfSimNao(QStringLiteral("Confirma a exclusão de todos os ~%1~ registros listados?").arg(n)) != mrYes)
        return;
    excluiLancamentos(linhas);
}

// Prepares a deletion made by the grid itself. Setting cancelar refuses a group row; a trash row
// may go without further work. For a live entry the transfer link is removed and its transaction
// noted, to be settled later in grGridFimProcessoExclusaoRecord.
void TfrConsultaLancamento::grGridBeforeDeleteRecord(bool &cancelar)
{
    cancelar = linhaDeGrupo();
    if (cancelar || FLixeira)
        return;
    const int empresa = valorLinha("BDCODEMP").toInt();
    const qint64 chave = valorLinha("BDCHAVE").toLongLong();
    FZORV_EMPRESAS_TRANSLAN->DeleteTransferido(empresa, chave, false);
    // Zero or less means the entry belongs to no transaction, so nothing is noted.
    const qint64 transacao = valorLinha("BDTRANSACAO").toLongLong();
    if (transacao > 0)
        GetTransacao()->AddTransacoesExcluidas(empresa, transacao);
}

// Settles, after the grid's deletion run, the transactions noted row by row in
// grGridBeforeDeleteRecord. Without a transaction object there is nothing noted to settle.
void TfrConsultaLancamento::grGridFimProcessoExclusaoRecord()
{
    if (FTransacao)
        FTransacao->UpdateTransacoesLancExcluidos();
}

// Copies what it needs from each row first and then deletes from those copies, so the work no
// longer depends on the dataset's current record. Callers do the checking and asking; this method
// tests no locks or permissions.
void TfrConsultaLancamento::excluiLancamentos(const QList<int> &linhas)
{
    ClientDataSet &ds = FLancamentoDAO->DataSet();
    struct Alvo {
        int empresa;
        qint64 chave;
        qint64 transacao;
        qint64 chaveExclusao;
    };
    std::vector<Alvo> alvos;
    const int atual = FLancamentoDAO->GetRecNo();
    for (int r : linhas) {
        ds.SetRecNo(r + 1);
        // spExcluirTodosClick passes every visible row, group rows included, so they have to be
        // dropped here.
        if (linhaDeGrupo())
            continue;
        alvos.push_back({valorLinha("BDCODEMP").toInt(), valorLinha("BDCHAVE").toLongLong(),
                         valorLinha("BDTRANSACAO").toLongLong(), valorLinha("BDCHAVEEXCLUSAO").toLongLong()});
    }
    ds.SetRecNo(atual);
    if (alvos.empty())
        return;

    int excluidos = 0;
    Connection &c = FLancamentoAlterando->GetConnection();
    try {
        if (FLixeira) {
            QList<qint64> chaves;
            // A trash row is identified by its deletion key; a row without a positive one is left
            // out of the list.
            for (const Alvo &a : alvos)
                if (a.chaveExclusao > 0)
                    chaves << a.chaveExclusao;
            excluidos = FLancamentoAlterando->ExcluirLixeira(chaves);
        } else {
            // One transaction: the transfer links, the entries (each moved
            // to the trash with its splits and satellites, the kept
            // balances following), the SPED transactions they leave and the
            // audit record go together or not at all.
            Transaction tx(c);
            TTransacaoContabil *transacoes = GetTransacao();
            TLogEvent log(TAcaoLog::Exclusao, TLancamentoMGR::Tabela(), FCodEmpresa);
            log.Add(QStringLiteral("Exclusão pela consulta de lançamentos: %1 lançamento(s).").arg(alvos.size()));
            // For each entry the link is removed and the transaction noted while the copied values
            // are at hand, then the entry itself goes. The counter grows before the commit, so it
            // is provisional until then.
            for (const Alvo &a : alvos) {
                FZORV_EMPRESAS_TRANSLAN->DeleteTransferido(a.empresa, a.chave, false);
                if (a.transacao > 0)
                    transacoes->AddTransacoesExcluidas(a.empresa, a.transacao);
                FLancamentoAlterando->Excluir(a.empresa, a.chave);
                log.Add(QStringLiteral("Empresa %1, chave %2").arg(a.empresa).arg(a.chave));
                ++excluidos;
            }
            // Runs after the loop, so a transaction shared by several deleted entries is looked at
            // when all of them are already out.
            transacoes->UpdateTransacoesLancExcluidos();
            log.Gravar(c);
            tx.commit();
        }
    } catch (const ELancamento &e) {
        // The counter may have grown before the failure. If the third of five entries is refused
        // it stands at 2, yet nothing was committed, so it returns to 0 and the requery and signal
        // below are skipped.
        excluidos = 0;
        DlgWarOk(e.mensagem());
    } catch (const std::exception &e) {
        excluidos = 0;
        DlgErrOk(QStringLiteral("Não foi possível excluir: ") + QString::fromUtf8(e.what()));
    }
    if (excluidos == 0)
        return;
    // The list is read again before the signal, so receivers find it without the deleted entries.
    RepeteConsultaNoRegistro();
    emit registrosExcluidos(excluidos);
}

// ---------------------------------------------------------------------------
// F4: change or copy of the current entry
// ---------------------------------------------------------------------------

void TfrConsultaLancamento::AlterarOuCopiarLancamento()
{
    // F4 follows the visibility of the bulk alteration button: where that button is hidden, the
    // key does nothing.
    if (!temLinha() || linhaDeGrupo() || !spTrocaGlobalFiltro->isVisible())
        return;
    const int empresa = valorLinha("BDCODEMP").toInt();
    const qint64 chave = valorLinha("BDCHAVE").toLongLong();
    const int tipo = valorLinha("BDTIPOLAN").toInt();
    const QString coluna = grGrid->GetSelectedField().toUpper();
    // The column under the cursor chooses the action: the key column leads to copying, another
    // column to altering that field.
    const bool colunaChave = coluna == QLatin1String("BDCHAVE");
    // Each exit after the first guard goes through this refresh, also the refusals; a new early
    // return should do the same.
    auto fim = [this] {
        pAbilitaY570();
        atualizaGradesCentroCusto();
    };

    // Tested before the column is considered, so an entry with this date can be neither altered
    // nor copied by F4.
    if (!valorLinha("BDDATAEXTEMPORANEO").isNull() && valorLinha("BDDATAEXTEMPORANEO").toDate().isValid()) {
        DlgWarOk(QStringLiteral("Este lançamento só pode ser alterado pela tela de lançamento, por se tratar de um "
                                "lançamento extemporâneo."));
        return fim();
    }
    bool origem = false;
    try {
        origem = FZORV_EMPRESAS_TLANCARADAO->GetLancadoEntreEmpresasOrigem(empresa, chave);
    } catch (const std::exception &) {
    }
    if (origem) {
        // The link's other end names the company that holds the moved side.
        const int outra = int(FZORV_EMPRESAS_TLANCARADAO->FN("BDCODEMPORIGEM").AsInteger());
        DlgWarOk(QStringLiteral("Este lançamento não pode ser alterado, por se tratar de um lançamento originado na "
                                "empresa ") +
                 QString::number(outra) + QStringLiteral(" - ") + NomeEmpresa(outra) + QStringLiteral("."));
        return fim();
    }
    // With branches the user is asked about copying to another company, and declining does
    // nothing. Without branches the entry is copied within its own company at once.
    auto regraFiliais = [this] {
        bool filiais = false;
        try {
            filiais = SelecionaFiliais && SelecionaFiliais->getPossuiFiliais();
        } catch (const std::exception &) {
        }
        if (filiais) {
            if (DlgConfSimNao(QStringLiteral("Deseja efetuar a cópia do lançamento para outra empresa?")) == mrYes)
                abreCopiaEmpresa();
        } else {
            copiaNaEmpresa();
        }
    };
    if (tipoSomenteCopia(tipo)) {
        if (colunaChave)
            regraFiliais();
        else
            DlgInfOk(QStringLiteral("Este lançamento não pode ser alterado por se tratar de um \"") +
                     TTiposLancamentos::getNomeTipoLancamento(tipo) + QStringLiteral("\"."));
        return fim();
    }
    if (colunaChave) {
        // Applies when the row's company differs from the one on the entry screen, for example a
        // row of company 3 while the screen stands on company 1. Editing opens the entry itself;
        // copying opens the company selection.
        if (abertoPelaBusca() && empresa != telaLancamento()->edCODEMP->ValorInteger()) {
            const int r = MessageDlgQZMBotoes(
                QStringLiteral("Deseja efetuar a cópia do lançamento para outra empresa ou apenas alterar o lançamento?"),
                mtConfirmation, {{QStringLiteral("&Copiar"), mrYes}, {QStringLiteral("&Editar"), mrNo}});
            if (r == mrNo)
                AbrirLancamento(empresa, chave);
            else
                abreCopiaEmpresa();
        } else {
            regraFiliais();
        }
        return fim();
    }
    // With a code of zero or less in the chosen column there is no value to replace, so F4 ends
    // without a message.
    if ((coluna == QLatin1String("BDCODTERCEIROD") || coluna == QLatin1String("BDCODTERCEIROC")) &&
        valorLinha(coluna == QLatin1String("BDCODTERCEIROD") ? "BDCODTERCEIROD" : "BDCODTERCEIROC").toInt() <= 0)
        return fim();
    // The bulk alteration of the column under the cursor.
    TfrAlteracaoCamposLancamentoNovo::ShowAlterarF4(this, EditEmpresaAcao(), tcLancamentos, grGrid, SelecionaFiliais,
                                                    tpLancamento);
    fim();
}

void TfrConsultaLancamento::abreCopiaEmpresa()
{
    if (!temLinha())
        return;
    // The list owns the entry data created here, while the company edit is only referenced and
    // stays with its screen. The opened form finds them by position, data first.
    TListaObj params;
    params.AddOwned(new TDadosLancamento(valorLinha("BDCODEMP").toInt(), valorLinha("BDCHAVE").toInt(),
                                         valorLinha("BDDATA").toDate()))
        .AddRef(EditEmpresaAcao());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrSelecionaEmpresaCopiaLanc"), this, params);
}

void TfrConsultaLancamento::copiaNaEmpresa()
{
    if (!temLinha())
        return;
    const int empresa = valorLinha("BDCODEMP").toInt();
    const qint64 chave = valorLinha("BDCHAVE").toLongLong();
    const QDate data = valorLinha("BDDATA").toDate();
    TBloqueioLancamento_QZM bloqueio(this, &FLancamentoAlterando->GetConnection());
    // The lock is tested on the source entry's date, before the manager is asked to write
    // anything.
    if (bloqueio.Execute(this, FCodEmpresa, data, data, QStringLiteral("frConsultaLancamento"),
                         hostGlobals().WP_CODIGOUSUARIO, tsZorvanta, false))
        return;
    qint64 nova = 0;
    try {
        // A refusal of the entry rules is shown by the manager.
        nova = FLancamentoAlterando->copiaLancamento(this, empresa, empresa, chave, true);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível copiar o lançamento: ") + QString::fromUtf8(e.what()));
        return;
    }
    // A key of zero means no copy was made, and the list stays as it is. Otherwise the list is
    // read again first, and then the new entry is opened, not the source.
    if (nova > 0) {
        RepeteConsultaNoRegistro();
        AbrirLancamento(empresa, nova);
    }
}

// ---------------------------------------------------------------------------
// Copy and cut, bulk alteration, rural producer, manual transactions
// ---------------------------------------------------------------------------

void TfrConsultaLancamento::pAbrirCopia(int prCopiar)
{
    const QList<int> linhas = grGrid->GetLinhasSelecionadas();
    // Exactly 300 selected rows pass; 301 are refused.
    if (linhas.size() > 300) {
        DlgWarOk(QStringLiteral("Limite máximo para copiar/recortar atingido. Nesta situação recomendamos exportar os "
                                "lançamentos e depois importar."));
        return;
    }
    TListaObj params;
    params.AddInteger(prCopiar);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrCopiaLancamentoContabil"), this, params);
}

// Turns the named fields into the positional list the alteration screen receives. The order is the
// contract: EditMaster is at 0, prTipoTroca at 8, prDebito at 9 and prCredito at 10, so inserting
// a field in the middle shifts those after it.
TListaObj TParametrosAlteracaoLancamento::Lista() const
{
    TListaObj p;
    p.AddRef(EditMaster)
        .AddInteger(TipoConsulta)
        .AddInteger(prTWControles)
        .AddInteger(prChaveLan_Atual)
        .AddOwned(new TString_QZM(prValorCampoF4))
        .AddInteger(prCodEmp_Atual)
        .AddRef(prSelecaoFiliais)
        .AddOwned(new TString_QZM(prSegundoValorCampoF4))
        .AddInteger(prTipoTroca)
        .AddInteger(prDebito)
        .AddInteger(prCredito);
    return p;
}

void TfrConsultaLancamento::abreAlteracao(TTipoTroca tipo)
{
    const QList<int> linhas = grGrid->GetLinhasSelecionadas();
    // Accounts are passed only when exactly one row is selected. With several rows they may
    // differ, so both go as 0.
    const bool uma = linhas.size() == 1 && temLinha();
    TParametrosAlteracaoLancamento p;
    p.EditMaster = EditEmpresaAcao();
    p.prSelecaoFiliais = SelecionaFiliais;
    p.prTipoTroca = tipo;
    p.prDebito = uma ? valorLinha("BDDEBITO").toInt() : 0;
    p.prCredito = uma ? valorLinha("BDCREDITO").toInt() : 0;
    TfrAlteracaoCamposLancamentoNovo::Abre(this, p.Lista());
}

void TfrConsultaLancamento::spTrocaGlobalFiltroClick() { abreAlteracao(tpLancamento); }

void TfrConsultaLancamento::spTrocaProdutorRuralClick()
{
    const QList<int> linhas = grGrid->GetLinhasSelecionadas();
    // An empty date is not valid, so ordinary entries pass this test and reach the alteration
    // screen.
    if (!linhas.isEmpty() && temLinha() && valorLinha("BDDATAEXTEMPORANEO").toDate().isValid()) {
        DlgWarOk(QStringLiteral("Este lançamento só pode ser alterado pela tela de lançamento, por se tratar de um "
                                "lançamento extemporâneo."));
        return;
    }
    abreAlteracao(tpProdutorRural);
}

void TfrConsultaLancamento::spGerarTransacaoClick()
{
    // Created on first use and kept in the member, so later clicks work with the same manager.
    if (!FDAOTran)
        FDAOTran = TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(this, false);
    try {
        FDAOTran->GerarTransacoes(this, EditEmpresaAcao() ? EditEmpresaAcao()->ValorInteger() : 0, FDtIni, FDtFim, 1,
                                  false, false, false, SelecionaFiliais);
    } catch (const ELancamento &e) {
        DlgWarOk(e.mensagem());
    } catch (const std::exception &e) {
        DlgErrOk(QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------------------
// Withholding data, apportionment viewer and the other screens
// ---------------------------------------------------------------------------

void TfrConsultaLancamento::spY570Click()
{
    if (!temLinha())
        return;
    // The withholding screen shows the entry's Y570 rows without changing
    // them: the query posts nothing, so it goes read-only, with the
    // entry's values (credit side, company, key, account, value).
    const int empresa = valorLinha("BDCODEMP").toInt();
    const qint64 chave = valorLinha("BDCHAVE").toLongLong();
    // A new manager is made for each click and must outlive this method, because the opened screen
    // works on it. It is released when the screen closes, or at the end of this method if the
    // screen did not open.
    auto *y570 = TZORV_EMPRESAS_TLAN_Y570MGR::CreateMgr(this);
    y570->SetConnection(&FLancamentoDAO->GetConnection());
    // The 1 marks the credit side; it has to agree with the side given to SelectLancamento and
    // with the account taken from BDCREDITO.
    y570->Y570Values.FDebCre = 1;
    y570->Y570Values.FCodEmp = empresa;
    y570->Y570Values.FChave = chave;
    y570->Y570Values.FConta = valorLinha("BDCREDITO").toInt();
    y570->Y570Values.FValor = FLancamentoDAO->FN("BDVALOR").AsCurrency();
    y570->SelectLancamento(empresa, chave, 1);
    TListaObj params;
    params.AddNew<TBoolean_QZM>(true);
    // The query owns the manager and may destroy it before the closing callback runs. The guarded
    // pointer is then null, and the callback leaves it alone.
    QPointer<TZORV_EMPRESAS_TLAN_Y570MGR> guarda(y570);
    const TfrSimples_QZM *tela = TPackagesUtil::CarregaFormParamsObjListaDAO(
        QStringLiteral("TfrLancamentoY570"), this, {y570, FLancamentoDAO}, params, [guarda](TfrSimples_QZM &) {
            if (guarda)
                guarda->deleteLater();
        });
    // No screen means the closing callback will not run, so the manager is released here.
    if (!tela)
        y570->deleteLater();
}

void TfrConsultaLancamento::spRateioClick()
{
    if (!FUsaCC || !temLinha() || linhaDeGrupo())
        return;
    // When no company edit has been set, the entry screen's one is taken and kept for later calls.
    if (!FEditEmp && telaLancamento())
        FEditEmp = telaLancamento()->edCODEMP;
    const int debito = valorLinha("BDDEBITO").toInt();
    const int credito = valorLinha("BDCREDITO").toInt();
    // Accounts 11 and 52 give trAmbos, 0 and 52 give trCredito, and 11 and 0 give trDebito. With
    // neither account filled the result is trCredito, because the missing debit is tested first.
    const TTypeRateio tipoRateio = debito > 0 && credito > 0 ? trAmbos : (debito <= 0 ? trCredito : trDebito);
    const TTypeCodeMasterRateio master = GetTipoMasterRateio();
    // A deleted entry's splits are found by its deletion key: the same entry
    // key may have been deleted more than once.
    const qint64 chave = master == tcLixeira ? valorLinha("BDCHAVEEXCLUSAO").toLongLong()
                                             : valorLinha("BDCHAVE").toLongLong();
    TfrRateioLan::Abre(this, FEditEmp.data(), debito, credito, valorLinha("BDCODEMP").toInt(), chave, tipoRateio,
                       master);
}

void TfrConsultaLancamento::spTotLanClick()
{
    TEdit_Codigo_Search_QZM *ed = EditEmpresaAcao();
    // Under this owner the branch selection is first tied to the acting company edit, since both
    // are handed to the totals screen below and should refer to the same company.
    if (d->dono && ehDaClasse(d->dono, QLatin1String("TfrConciliacaoClientesFornecedores")) && SelecionaFiliais && ed)
        SelecionaFiliais->SetEditEmpresa(ed);
    TListaObj params;
    params.AddRef(ed).AddRef(SelecionaFiliais).AddInteger(tcLancamentos);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaTotalizacaoLanc"), this, params);
}

void TfrConsultaLancamento::spLancAtualClick()
{
    // The view receives no parameters and asks its owner for the current row, so there has to be
    // an open dataset with at least one record.
    if (!FLancamentoDAO->Active() || FLancamentoDAO->IsEmpty())
        return;
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrConsultaLancamentoAtual"));
}

void TfrConsultaLancamento::spConciliacaoClick()
{
    FOrderByNormal = true;
    // The first argument is true when the menu option is checked or FPintaLCC is set; the second
    // follows the button's own state, so the same click handler serves switching on and off.
    carregaLancamentos(mmLancRateios->isChecked() || FPintaLCC, spConciliacao->isChecked());
}

void TfrConsultaLancamento::spFiliaisClick()
{
    if (!SelecionaFiliais)
        return;
    bool mudou = false;
    try {
        mudou = SelecionaFiliais->getLista(true);
    } catch (const std::exception &e) {
        DlgErrOk(QString::fromUtf8(e.what()));
        return;
    }
    // An unchanged selection avoids a needless reload and keeps the present order and grouping.
    if (!mudou)
        return;
    FOrderByNormal = true;
    // Grouping buttons and grouping are worked out again for the new set of branches before the
    // reload, so the list is not read under the previous grouping.
    pVerificaBotoesAgrupar();
    getAgrupamento();
    recarrega();
}

void TfrConsultaLancamento::spSubistituirLancamentosClick()
{
    // The screen works on this query's company and selected rows; with no
    // company there is nothing it could change.
    if (FLixeira || FCodEmpresa <= 0 || !FLancamentoDAO->Active())
        return;
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrSubistituirLancamentos"));
}

} // namespace zorv
