/*
 * Compares the closing balances of one ECD file with the opening balances of the next, account by
 * account and cost centre by cost centre. Each import reads one file into the shared data set,
 * whose two indexes find a row by its previous or its current code and cost centre, and a
 * completed import then writes the whole set to a work table under the set's session. The previous
 * file has to be imported before the current one, because only the current import looks for its
 * match on the other side. The remaining functions read the table back, turn divergent rows into
 * messages, recover a row code from a message, and check that two files may be compared.
 */
#include "platform/accounting/TCOMPARATIVOSALDOSI155DBMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/legal/CampoECD.h"
#include "platform/legal/NomeArquivoECD.h"
#include "platform/rtl/TDictionaryQZM.h"

#include <QFileInfo>
#include <QSet>
#include <QUuid>

namespace zorv {

// ---------------------------------------------------------------------------
// The data set

TComparativoI155Dados::TComparativoI155Dados() : m_sessao(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// Empties rows and indexes together, since the indexes hold positions in m_linhas and would point
// at nothing otherwise. The session is kept, so the next save replaces the rows this data set
// wrote before.
void TComparativoI155Dados::Limpar()
{
    m_linhas.clear();
    m_ant.clear();
    m_atu.clear();
    m_ultimo = 0;
}

// Gives a position in m_linhas, or -1 when no row has the key. Several rows may share a key; one
// position is returned for them.
qsizetype TComparativoI155Dados::primeiro(const Indice &indice, const Chave &chave)
{
    const auto it = indice.constFind(chave);
    return it == indice.cend() || it->empty() ? -1 : *it->begin();
}

// Moves row i from one key to another within one index. The old key must be the one the row is
// filed under now, or the stale entry stays and later searches find the row under both.
void TComparativoI155Dados::mover(Indice &indice, const Chave &antiga, const Chave &nova, qsizetype i)
{
    if (antiga == nova)
        return;
    auto it = indice.find(antiga);
    if (it != indice.end()) {
        it->erase(i);
        // A key whose last row left is removed, so the index does not collect empty sets as rows
        // get their real keys.
        if (it->empty())
            indice.erase(it);
    }
    indice[nova].insert(i);
}

qsizetype TComparativoI155Dados::LocalizarAnt(const QString &codigo, const QString &cc) const
{
    return primeiro(m_ant, {codigo, cc});
}

// Rows that have no current side yet are all filed under the pair of empty texts, so a search with
// both texts empty can return one of them.
qsizetype TComparativoI155Dados::LocalizarAtu(const QString &codigo, const QString &cc) const
{
    return primeiro(m_atu, {codigo, cc});
}

// Adds a blank row and returns its position, which is not its BDCODIGO: after Limpar the first row
// is at position 0 with code 1.
qsizetype TComparativoI155Dados::Acrescentar()
{
    LinhaComparativoI155 l;
    l.BDCODIGO = ++m_ultimo;
    m_linhas.append(std::move(l));
    const qsizetype i = m_linhas.size() - 1;
    // The blank row is filed under the empty pair on both sides, because that is the old key
    // DefinirChaveAnt and DefinirChaveAtu will ask mover to take it from.
    m_ant[{QString(), QString()}].insert(i);
    m_atu[{QString(), QString()}].insert(i);
    return i;
}

// Changes the previous key of a row and its index entry together. Writing the two fields through
// valores instead would leave m_ant pointing from the old key.
void TComparativoI155Dados::DefinirChaveAnt(qsizetype i, const QString &codigo, const QString &cc)
{
    LinhaComparativoI155 &l = m_linhas[i];
    // Must run before the fields are assigned: the old key is read from the row itself.
    mover(m_ant, {l.BDCLASSIFICACAO_ANT, l.BDCC_ANT}, {codigo, cc}, i);
    l.BDCLASSIFICACAO_ANT = codigo;
    l.BDCC_ANT = cc;
}

// Same as DefinirChaveAnt for the current side. The previous key is untouched, which is how a row
// found by its previous code becomes a matched pair.
void TComparativoI155Dados::DefinirChaveAtu(qsizetype i, const QString &codigo, const QString &cc)
{
    LinhaComparativoI155 &l = m_linhas[i];
    mover(m_atu, {l.BDCLASSIFICACAO_ATU, l.BDCC_ATU}, {codigo, cc}, i);
    l.BDCLASSIFICACAO_ATU = codigo;
    l.BDCC_ATU = cc;
}

// ---------------------------------------------------------------------------
// Codec

QStringList TCOMPARATIVOSALDOSI155DBMGR::SepararCampos(const QString &prLinha)
{
    // Forwards to the function the import itself splits I155 lines with, so callers get the same
    // fields.
    return ecd::SepararCampos(prLinha);
}

QString TCOMPARATIVOSALDOSI155DBMGR::ConverterGrupo(const QString &pValor)
{
    return ecd::ConverterGrupo(pValor);
}

QString TCOMPARATIVOSALDOSI155DBMGR::ConverterTipo(const QString &pValor)
{
    return ecd::ConverterTipo(pValor);
}

// ---------------------------------------------------------------------------
// Import

namespace {

// Copies the account's descriptive fields to one side of the row. Keys and balances are left
// alone; keys in particular have to go through the data set to keep its indexes right.
void contaNoLadoI155(LinhaComparativoI155 &l, const TRegistroI050 &c, bool anterior)
{
    if (anterior) {
        l.BDGRUPO_ANT = c.GrupoCta;
        l.BDTIPO_ANT = c.TipoCta;
        l.BDNOME_ANT = c.NomeCta;
        l.BDCTALON_FISICO_ANT = c.ClassificacaoSave;
    } else {
        l.BDGRUPO_ATU = c.GrupoCta;
        l.BDTIPO_ATU = c.TipoCta;
        l.BDNOME_ATU = c.NomeCta;
        l.BDCTALON_FISICO_ATU = c.ClassificacaoSave;
    }
}

// The I050 account codes in the order of the file (a code repeated counts
// where it first stands).
QStringList codigosI050NaOrdem(const QString &arquivo)
{
    QStringList ordem;
    // The set answers whether a code was already seen, while the list keeps the file order in
    // which new account rows are appended.
    QSet<QString> vistos;
    LeitorECD leitor(arquivo);
    leitor.percorrerLinhas([&](const LinhaECD &l) {
        if (l.eRegistro("I050")) {
            const QString codigo = l.campo(6);
            if (!vistos.contains(codigo)) {
                vistos.insert(codigo);
                ordem.append(codigo);
            }
        }
        return true;
    });
    return ordem;
}

} // namespace

bool TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(Connection &c, const QString &prArquivo,
                                                           const ProgressoLeituraECD &progresso,
                                                           TComparativoI155Dados &ds, bool anterior, QString *erro)
{
    // The notice callback is optional, so each use goes through this check.
    const auto avisar = [&](const QString &texto, int posicao, int maximo) {
        if (progresso.aviso)
            progresso.aviso(texto, posicao, maximo);
    };
    // Stores the reason when the caller asked for one and returns false, so that a failure is a
    // single return statement.
    const auto falha = [&](const QString &motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    const QString finalizando = QStringLiteral("Finalizando...");

    avisar(QStringLiteral("Importando comparativo de saldos..."), 0, 100);
    if (!QFileInfo(prArquivo).isFile())
        return falha(QStringLiteral("Arquivo não encontrado: %1").arg(prArquivo));

    QList<TPeriodoBloco> blocos;
    TDictionaryQZM<TRegistroI050> contas(doOwnsValues);
    QStringList ordem;
    try {
        {
            LeitorECD leitor(prArquivo);
            blocos = leitor.lerBlocos(progresso);
        }
        // Past this point there is at least one block, which the constFirst and constLast calls
        // below depend on.
        if (blocos.isEmpty())
            return falha(QStringLiteral("O arquivo %1 não possui registro I150.").arg(prArquivo));

        // The account pass counts its polls: a cancel at its first one ends
        // the import as a failure, like one in the reading pass.
        int consultas = 0;
        // A copy is wrapped, so the caller's own callbacks stay as they are. The wrapper is
        // installed only when there is a cancel callback to call.
        ProgressoLeituraECD contando = progresso;
        if (progresso.cancelado)
            contando.cancelado = [&] {
                ++consultas;
                return progresso.cancelado();
            };
        try {
            LeitorECD leitor(prArquivo);
            QStringList avisosContas;
            leitor.lerContas(contas, avisosContas, contando);
        } catch (const LeituraECDCancelada &) {
            avisar(finalizando, 100, 100);
            if (consultas <= 1)
                return falha(QStringLiteral("Importação cancelada."));
            // Cancelled at the second poll or later: the result is true, yet no row of ds was
            // touched and nothing was saved. A true result therefore does not prove that the
            // comparison is complete.
            return true;
        }
        // Reads the file once more, for the order alone; the account data comes from contas.
        ordem = codigosI050NaOrdem(prArquivo);
    } catch (const LeituraECDCancelada &) {
        avisar(finalizando, 100, 100);
        return falha(QStringLiteral("Importação cancelada."));
    } catch (const ErroLeituraECD &e) {
        return falha(e.message());
    }

    // Account rows, one per I050 account, keyed with no cost centre.
    for (const QString &codigo : std::as_const(ordem)) {
        // A code that the account pass did not store has no data to show and gets no row.
        const TRegistroI050 *conta = contas.Valor(codigo);
        if (!conta)
            continue;
        // The current file first looks for a row that already has its code, then for the previous
        // file's row with the same code. An account in both files thus shares one row, and an
        // account new in the current file gets a row with a blank previous side.
        qsizetype i = anterior ? ds.LocalizarAnt(codigo, QString()) : ds.LocalizarAtu(codigo, QString());
        if (!anterior && i < 0)
            i = ds.LocalizarAnt(codigo, QString());
        if (i < 0)
            i = ds.Acrescentar();
        if (anterior)
            ds.DefinirChaveAnt(i, codigo, ds.linha(i).BDCC_ANT);
        else
            ds.DefinirChaveAtu(i, codigo, ds.linha(i).BDCC_ATU);
        contaNoLadoI155(ds.valores(i), *conta, anterior);
    }

    // Balance rows: the closing balances of the previous file's last block,
    // the opening balances of the current file's first one.
    const QStringList &linhasI155 = anterior ? blocos.constLast().LinhasI155 : blocos.constFirst().LinhasI155;
    const int total = int(linhasI155.size());
    for (int j = 0; j < total; ++j) {
        avisar(QStringLiteral("Processando saldos (I155): %1 de %2").arg(j).arg(total), j, total);
        if (j % 200 == 0 && progresso.cancelado && progresso.cancelado()) {
            avisar(finalizando, total, total);
            return true;
        }
        // Code and cost centre are trimmed before they serve as a key, so padding in the file does
        // not split one account into two rows.
        const TRegistroI155 r = ecd::LerI155(ecd::SepararCampos(linhasI155.at(j)));
        const QString codigo = r.Classificacao.trimmed();
        const QString cc = r.CentroCusto.trimmed();
        const Currency valor = anterior ? r.SaldoFinal : r.SaldoInicial;
        const QString dc = anterior ? r.DebCredFinal : r.DebCredInicial;
        qsizetype i;
        if (anterior) {
            // A balance without cost centre lands on the account row made above, while one with a
            // cost centre needs its own. Account 1.1 with balances for no centre and for centre 10
            // ends up as two rows, (1.1, empty) and (1.1, 10). A repeated line finds the same row
            // and replaces its balance; nothing is summed.
            i = ds.LocalizarAnt(codigo, cc);
            if (i < 0) {
                i = ds.Acrescentar();
                ds.DefinirChaveAnt(i, codigo, cc);
                ds.valores(i).BDSALDO_ATU = Currency();
            }
            LinhaComparativoI155 &l = ds.valores(i);
            l.BDSALDO_ANT = valor;
            l.BDDEB_CRED_ANT = dc;
            // The difference is current minus previous in both branches. Until the current file
            // supplies a match, a closing balance of 100.00 shows as -100.00, and it stays so if
            // the account is missing there.
            l.BDDIFERENCA = l.BDSALDO_ATU - valor;
        } else {
            // The search by current key comes first, so that a row already paired is reused; then
            // the previous key gives the pair.
            i = ds.LocalizarAtu(codigo, cc);
            if (i < 0)
                i = ds.LocalizarAnt(codigo, cc);
            if (i < 0)
                i = ds.Acrescentar();
            ds.DefinirChaveAtu(i, codigo, cc);
            LinhaComparativoI155 &l = ds.valores(i);
            l.BDSALDO_ATU = valor;
            l.BDDEB_CRED_ATU = dc;
            // With 100.00 before and 90.00 now the result is -10.00; a row new in this file has no
            // previous balance and shows its whole opening amount. The debit or credit letter
            // plays no part here, which is why indicadoresDivergem exists.
            l.BDDIFERENCA = valor - l.BDSALDO_ANT;
        }
        // Rows with a cost centre get the name, group and type of their account too, since the
        // account loop filled just the rows without one.
        if (const TRegistroI050 *conta = contas.Valor(codigo))
            contaNoLadoI155(ds.valores(i), *conta, anterior);
    }

    // Saves the whole data set, both sides, not merely what this file changed.
    SalvarComparativo(c, ds);
    avisar(finalizando, total, total);
    return true;
}

// ---------------------------------------------------------------------------
// Work table

namespace {

// The order is a contract with valoresComparativoI155, which supplies its 19 values by position. A
// column added, removed or moved here needs the same change there.
const QStringList &colunasComparativoI155()
{
    static const QStringList colunas{
        QStringLiteral("BDSESSAO"),          QStringLiteral("BDCODIGO"),          QStringLiteral("BDCLASSIFICACAO_ANT"), QStringLiteral("BDCLASSIFICACAO_ATU"),
        QStringLiteral("BDCC_ANT"),          QStringLiteral("BDCC_ATU"),            QStringLiteral("BDGRUPO_ANT"),
        QStringLiteral("BDGRUPO_ATU"),       QStringLiteral("BDTIPO_ANT"),          QStringLiteral("BDTIPO_ATU"),
        QStringLiteral("BDNOME_ANT"),        QStringLiteral("BDNOME_ATU"),          QStringLiteral("BDSALDO_ANT"),
        QStringLiteral("BDDEB_CRED_ANT"),    QStringLiteral("BDSALDO_ATU"),         QStringLiteral("BDDEB_CRED_ATU"),
        QStringLiteral("BDDIFERENCA"),       QStringLiteral("BDCTALON_FISICO_ANT"), QStringLiteral("BDCTALON_FISICO_ATU")};
    return colunas;
}

// A null text would be bound as NULL; the columns hold the empty text instead.
QVariant textoComparativoI155(const QString &s, int largura)
{
    // Longer text is cut to the given width, key columns included.
    return s.isEmpty() ? QStringLiteral("") : s.left(largura);
}

// Values follow the order of colunasComparativoI155. Amounts are bound as their raw integers,
// which ConsultarComparativo turns back with Currency::fromRaw, so no decimal rounding comes in
// between.
QVariantList valoresComparativoI155(const QString &sessao, const LinhaComparativoI155 &l)
{
    return {sessao,
            l.BDCODIGO,
            textoComparativoI155(l.BDCLASSIFICACAO_ANT, 50),
            textoComparativoI155(l.BDCLASSIFICACAO_ATU, 50),
            textoComparativoI155(l.BDCC_ANT, 100),
            textoComparativoI155(l.BDCC_ATU, 100),
            textoComparativoI155(l.BDGRUPO_ANT, 50),
            textoComparativoI155(l.BDGRUPO_ATU, 50),
            textoComparativoI155(l.BDTIPO_ANT, 5),
            textoComparativoI155(l.BDTIPO_ATU, 5),
            textoComparativoI155(l.BDNOME_ANT, 100),
            textoComparativoI155(l.BDNOME_ATU, 100),
            l.BDSALDO_ANT.raw(),
            textoComparativoI155(l.BDDEB_CRED_ANT, 1),
            l.BDSALDO_ATU.raw(),
            textoComparativoI155(l.BDDEB_CRED_ATU, 1),
            l.BDDIFERENCA.raw(),
            textoComparativoI155(l.BDCTALON_FISICO_ANT, 100),
            textoComparativoI155(l.BDCTALON_FISICO_ATU, 100)};
}

} // namespace

// Replaces everything stored for the data set's session; rows of other sessions are not touched.
void TCOMPARATIVOSALDOSI155DBMGR::SalvarComparativo(Connection &c, const TComparativoI155Dados &ds)
{
    // A row is matched on its four codes, as the comparison finds it; the
    // data set can hold two rows with one key only when a file repeats a
    // balance line, and then the later one wins.
    static const QString sql = Dialect::upsert(
        QStringLiteral("TMP_ZORV_TCOMPARATIVO_I155"), colunasComparativoI155(),
        {QStringLiteral("BDSESSAO"), QStringLiteral("BDCLASSIFICACAO_ANT"), QStringLiteral("BDCC_ANT"),
         QStringLiteral("BDCLASSIFICACAO_ATU"), QStringLiteral("BDCC_ATU")});
    Transaction tx(c);
    // The upsert alone would leave behind rows whose keys changed since the last save. For
    // instance, a row saved with a blank current code gets a new key once the current file is
    // matched to it.
    Sql::exec(c, QStringLiteral("DELETE FROM TMP_ZORV_TCOMPARATIVO_I155 WHERE BDSESSAO = ?"), {ds.Sessao()});
    Sql::Statement st(c, sql);
    for (const LinhaComparativoI155 &l : ds.linhas())
        st.exec(valoresComparativoI155(ds.Sessao(), l));
    tx.commit();
}

// SalvarComparativo clears a session only when it is about to write it again, so a finished
// comparison needs this call for its rows to go.
void TCOMPARATIVOSALDOSI155DBMGR::LiberarComparativo(Connection &c, const QString &sessao)
{
    Sql::exec(c, QStringLiteral("DELETE FROM TMP_ZORV_TCOMPARATIVO_I155 WHERE BDSESSAO = ?"), {sessao});
}

QList<LinhaComparativoI155> TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(Connection &c, const QString &sessao)
{
    // Sorts by the previous code, or by the current one where the previous is blank, so an account
    // new in the current file appears among its neighbours: 1.2 stands between 1.1 and 1.3. The
    // cost centre follows the same rule, and BDCODIGO settles ties. The loop below reads columns
    // by position, so the select list and the indexes must change together.
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT BDCODIGO, BDCLASSIFICACAO_ANT, BDCLASSIFICACAO_ATU, BDCC_ANT, BDCC_ATU, BDGRUPO_ANT, "
                          "BDGRUPO_ATU, BDTIPO_ANT, BDTIPO_ATU, BDNOME_ANT, BDNOME_ATU, BDSALDO_ANT, BDDEB_CRED_ANT, "
                          "BDSALDO_ATU, BDDEB_CRED_ATU, BDDIFERENCA, BDCTALON_FISICO_ANT, BDCTALON_FISICO_ATU "
                          "FROM TMP_ZORV_TCOMPARATIVO_I155 WHERE BDSESSAO = ? "
                          "ORDER BY CASE WHEN TRIM(BDCLASSIFICACAO_ANT) = '' THEN BDCLASSIFICACAO_ATU "
                          "ELSE TRIM(BDCLASSIFICACAO_ANT) END, "
                          "CASE WHEN TRIM(BDCC_ANT) = '' THEN BDCC_ATU ELSE TRIM(BDCC_ANT) END, BDCODIGO"),
        {sessao});
    QList<LinhaComparativoI155> r;
    while (q.next()) {
        LinhaComparativoI155 l;
        l.BDCODIGO = q.value(0).toInt();
        l.BDCLASSIFICACAO_ANT = q.value(1).toString();
        l.BDCLASSIFICACAO_ATU = q.value(2).toString();
        l.BDCC_ANT = q.value(3).toString();
        l.BDCC_ATU = q.value(4).toString();
        l.BDGRUPO_ANT = q.value(5).toString();
        l.BDGRUPO_ATU = q.value(6).toString();
        l.BDTIPO_ANT = q.value(7).toString();
        l.BDTIPO_ATU = q.value(8).toString();
        l.BDNOME_ANT = q.value(9).toString();
        l.BDNOME_ATU = q.value(10).toString();
        l.BDSALDO_ANT = Currency::fromRaw(q.value(11).toLongLong());
        l.BDDEB_CRED_ANT = q.value(12).toString();
        l.BDSALDO_ATU = Currency::fromRaw(q.value(13).toLongLong());
        l.BDDEB_CRED_ATU = q.value(14).toString();
        l.BDDIFERENCA = Currency::fromRaw(q.value(15).toLongLong());
        l.BDCTALON_FISICO_ANT = q.value(16).toString();
        l.BDCTALON_FISICO_ATU = q.value(17).toString();
        r.append(std::move(l));
    }
    return r;
}

// ---------------------------------------------------------------------------
// Findings

namespace {

// Catches equal amounts on opposite sides, such as 100.00 D against 100.00 C, whose difference is
// zero. A zero balance on either side does not count: a one-sided row has an empty letter there
// and would otherwise always seem to diverge.
bool indicadoresDivergem(const LinhaComparativoI155 &l)
{
    return l.BDDEB_CRED_ANT.compare(l.BDDEB_CRED_ATU, Qt::CaseInsensitive) != 0 && !l.BDSALDO_ANT.isZero()
           && !l.BDSALDO_ATU.isZero();
}

} // namespace

QString TCOMPARATIVOSALDOSI155DBMGR::SemDiferencas()
{
    return QStringLiteral("Não existem diferenças nos saldos das contas.");
}

// True for exactly the rows that get a message from Verificar; both use the same two conditions
// and should change together.
bool TCOMPARATIVOSALDOSI155DBMGR::LinhaDivergente(const LinhaComparativoI155 &l)
{
    return !l.BDDIFERENCA.isZero() || indicadoresDivergem(l);
}

// Gives at most one message per row, in the order received, and an empty list when nothing
// diverges. The wording is also read by CodigoDaInconsistencia, so a change to the opening words
// or to the phrases about the two balances must be made there as well.
QStringList TCOMPARATIVOSALDOSI155DBMGR::Verificar(const QList<LinhaComparativoI155> &linhas)
{
    QStringList achados;
    const QString fim = QStringLiteral("o saldo anterior e o saldo atual. Dê um duplo clique para ajustar e prosseguir.");
    for (const LinhaComparativoI155 &l : linhas) {
        // A row without previous code is named by its current code and name.
        const bool semAnterior = l.BDCLASSIFICACAO_ANT.trimmed().isEmpty();
        const QString conta = QString::number(l.BDCODIGO) + QStringLiteral(" - ")
                              + (semAnterior ? l.BDCLASSIFICACAO_ATU : l.BDCLASSIFICACAO_ANT) + QStringLiteral(" - ")
                              + (semAnterior ? l.BDNOME_ATU : l.BDNOME_ANT);
        const QString inicio = QStringLiteral("A conta contábil ") + conta;
        if (!l.BDDIFERENCA.isZero()) {
            // Cost centre is tested before code, so a row differing in both is reported for its
            // cost centre. A row present only in the current file gives the classification message
            // when it has no cost centre, and the cost centre message when it has one.
            if (l.BDCC_ANT.compare(l.BDCC_ATU, Qt::CaseInsensitive) != 0)
                achados << inicio + QStringLiteral(" apresenta diferença de Centro de Custo entre ") + fim;
            else if (l.BDCLASSIFICACAO_ANT.compare(l.BDCLASSIFICACAO_ATU, Qt::CaseInsensitive) == 0)
                achados << inicio + QStringLiteral(" apresenta diferença entre o saldo ")
                               + QStringLiteral("anterior e o saldo atual. Dê um duplo clique para ajustar e prosseguir.");
            else
                achados << inicio + QStringLiteral(" apresenta diferença de Classificação entre ") + fim;
        } else if (indicadoresDivergem(l)) {
            achados << inicio + QStringLiteral(" apresenta divergência entre Débito e Crédito ")
                           + QStringLiteral("nos saldos anterior e atual. Dê um duplo clique para ajustar e prosseguir.");
        }
    }
    return achados;
}

// Reads the BDCODIGO back out of a message written by Verificar, and returns 0 for other text,
// including the one from SemDiferencas. Codes are counted from 1 after Limpar, which leaves 0 free
// for this.
int TCOMPARATIVOSALDOSI155DBMGR::CodigoDaInconsistencia(const QString &texto)
{
    const QString marca = QStringLiteral("A conta contábil ");
    const qsizetype p = texto.indexOf(marca);
    if (p < 0
        || (!texto.contains(QStringLiteral(" entre o saldo anterior e o saldo atual."))
            && !texto.contains(QStringLiteral(" nos saldos anterior e atual."))))
        return 0;
    const qsizetype inicio = p + marca.size();
    // The first hyphen after the opening words ends the number, so hyphens in the account code or
    // name do no harm: "A conta contábil 12 - 1.1-0 - Caixa" gives 12. Without a hyphen the rest
    // of the text is tried as a number.
    const qsizetype hifen = texto.indexOf(QLatin1Char('-'), inicio);
    bool ok = false;
    const int codigo = texto.mid(inicio, hifen < 0 ? -1 : hifen - inicio).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

// ---------------------------------------------------------------------------
// Files

QString TCOMPARATIVOSALDOSI155DBMGR::ArquivoAtualDaExportacao(const QString &pasta, const QString &dataFinal,
                                                             const QString &empresa)
{
    // No folder gives no path, rather than a file name at the root.
    if (pasta.isEmpty())
        return QString();
    // A folder chosen in the export screen comes without its last separator.
    const bool comSeparador = pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'));
    // The date is taken by position as dd/MM/yyyy: "31/12/2023" gives year 2023 and month 12, and
    // the day is not used. Text that is not a number becomes 0.
    return pasta + (comSeparador ? QString() : QStringLiteral("/")) + NomeArquivoECD(empresa.trimmed().toInt(), QLatin1Char('G'), dataFinal.mid(6, 4).toInt(),
                                  dataFinal.mid(3, 2).toInt());
}

// Returns the first reason for refusing the pair, or an empty text when the checks pass. The
// signature is required of the previous file alone.
QString TCOMPARATIVOSALDOSI155DBMGR::ValidarArquivos(const QString &arquivoAnterior, const QString &arquivoAtual)
{
    bool assinado = false;
    try {
        assinado = LeitorECD::ArquivoEstaAssinado(arquivoAnterior);
    } catch (const ErroLeituraECD &) {
        // An empty or unfinished file carries no signature.
        assinado = false;
    }
    if (!assinado)
        return QStringLiteral("O arquivo da ECD anterior não possui assinatura válida. Verifique para prosseguir!");

    QString cnpjAnt, iniAnt, fimAnt, cnpjAtu, iniAtu, fimAtu;
    // These reads are outside the try block, so an ErroLeituraECD raised here reaches the caller
    // instead of becoming a message.
    LeitorECD::LerDadosArquivo(arquivoAnterior, cnpjAnt, iniAnt, fimAnt);
    LeitorECD::LerDadosArquivo(arquivoAtual, cnpjAtu, iniAtu, fimAtu);
    if (cnpjAnt != cnpjAtu)
        return QStringLiteral("Os ^CNPJs dos arquivos são diferentes. Verifique os arquivos para prosseguir.");
    // The current period has to start the day after the previous one ends: after 31/12/2022 it
    // must be 01/01/2023. A gap and an overlap are both refused.
    if (ecd::ConverterData(iniAtu).addDays(-1) != ecd::ConverterData(fimAnt))
        return QStringLiteral("As datas dos arquivos não são contínuas. Verifique os arquivos para prosseguir.");
    return QString();
}

} // namespace zorv
