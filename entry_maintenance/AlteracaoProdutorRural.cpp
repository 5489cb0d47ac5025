/*
 * Changes the rural-producer rows kept beside the entries, tab by tab, inside one transaction.
 * Executa checks the values and picks the tabs; for each one a pAlterarAba method describes the
 * old values to look for, the sides and the new columns. executaAba then reads the matching
 * entries, stops if a period is locked, and writes them through grava. Later tabs read the rows as
 * earlier ones left them. The keys written gather in m_carimbar and are stamped through the entry
 * manager just before the commit.
 */
#include "entry_maintenance/AlteracaoProdutorRural.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/Periods.h"
#include "platform/rtl/TCNPJ_CPF_CEI_CAEPF_QZM.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace zorv {

namespace produtor_rural_detail {

// Keys per candidate query (well under every bind limit).
constexpr std::size_t kChavesPorConsulta = 400;
// BDCPFMANUAL holds 18 characters (a formatted CNPJ).
constexpr int kTamanhoCpfManual = 18;
// The stamp of a company entry changed by a bulk alteration.
constexpr int kTipoLancamentoAlterado = 2000;

// Masks do not count: "12.3-4" equals "1234", and an empty mask equals a blank field.
bool digitosIguais(const QString &a, const QString &b)
{
    return TCNPJ_CPF_CEI_CAEPF_QZM::GetSohNumeros(a) == TCNPJ_CPF_CEI_CAEPF_QZM::GetSohNumeros(b);
}

QVariant codigoOuNulo(qint64 codigo) { return codigo > 0 ? QVariant(codigo) : QVariant(); }
// Here 0 is a real value, the first item of a list, so only a negative position becomes NULL. With
// codes, as in codigoOuNulo, 0 already means none.
QVariant posicaoOuNula(int posicao) { return posicao >= 0 ? QVariant(posicao) : QVariant(); }

// The digits decide whether there is a value, but the text is stored as typed, with its mask.
QVariant cpfOuNulo(const QString &cpf)
{
    return TCNPJ_CPF_CEI_CAEPF_QZM::GetSohNumeros(cpf).isEmpty() ? QVariant() : QVariant(cpf);
}

// Both limits are included. The exception leaves Executa before its transaction opens.
void exigeFaixa(int valor, int minimo, int maximo, const char *campo)
{
    if (valor < minimo || valor > maximo)
        throw EZorvanta(QStringLiteral("Valor inválido em %1: %2.").arg(QString::fromLatin1(campo)).arg(valor));
}

} // namespace produtor_rural_detail

using namespace produtor_rural_detail;

// An entry in scope as the tabs judge it.
struct TAlteracaoProdutorRural::Candidata {
    int empresa = 0;
    qint64 chave = 0;
    QDate data;
    int debito = 0, credito = 0;
    int terceiroD = 0, terceiroC = 0;
    // The accounts' BDCTACAIXAPR, BDCTABANCOPR and BDCTATRANSPR, debit and credit.
    bool BDCTACAIXAD = false, BDCTABANCOD = false, BDCTATRANSPRD = false;
    bool BDCTACAIXAC = false, BDCTABANCOC = false, BDCTATRANSPRC = false;
    bool participanteD = false, participanteC = false;   // the account takes participants

    // A chosen side moves a rural-producer cash, bank or transfer account.
    bool getContaProdutorRural(bool prCheckedD, bool prCheckedC) const
    {
        // A transfer account is enough to pass here, while transferencia() below looks at cash and
        // bank accounts alone.
        return (prCheckedD && (BDCTACAIXAD || BDCTABANCOD || BDCTATRANSPRD)) ||
               (prCheckedC && (BDCTACAIXAC || BDCTABANCOC || BDCTATRANSPRC));
    }
    // Money moves between two rural-producer cash or bank accounts.
    bool transferencia() const { return (BDCTACAIXAD || BDCTABANCOD) && (BDCTACAIXAC || BDCTABANCOC); }
    // BDTRANSFERENCIA as the rural row keeps it.
    QString fTransferenciaPR() const { return Dialect::boolText(transferencia()); }
};

// One part of a tab's condition over LPR (the rural row), PLAD and PLAC (the accounts).
struct TAlteracaoProdutorRural::Parte {
    // Each "?" needs its value in params, in the same order. Columns of the rural row must be
    // written with the "LPR." prefix, because grava replaces that prefix by the table name.
    QString sql;
    QVariantList params;
    bool nula = false;          // matches a missing rural row: the join must keep entries without one
    bool daLinhaRural = false;  // reads the rural row alone (not the accounts)
};

struct TAlteracaoProdutorRural::Coluna {
    QString nome;
    QVariant valor;
};

// What a tab asks of executaAba.
struct TAlteracaoProdutorRural::Aba {
    TAbaProdutorRural aba = apImovel;
    QList<Parte> partes;
    bool semCondicao = false;   // every entry in scope is a candidate
    // When false the two side flags are ignored: the tab cannot be refused for lack of a side, and
    // a rural account on either side is enough.
    bool lados = true;          // the tab has its side boxes
    bool ladoD = true, ladoC = true;
    QString palavras;           // the tab's words in the refusal line
    // Called once per entry at the moment of writing, so the new values can depend on that entry's
    // accounts and participants.
    std::function<QList<Coluna>(const Candidata &)> colunas;
};

// Codes and lists follow different rules. A pair of codes counts as a change when either is
// positive: 0 and 5 fills in, 5 and 0 clears. A pair of list positions counts when the two differ,
// so two untouched lists at the same position ask for nothing.
TFlagsProdutorRural TFlagsProdutorRural::trataCamposProdutorRural(const TValoresProdutorRural &v)
{
    TFlagsProdutorRural f;
    f.wAlteraImovel = !(v.edImovelAnt <= 0 && v.edImovelAtu <= 0);
    f.wAlteraTipoDoc = v.cbDocumentoAnt != v.cbDocumentoAtu;
    // Taking the participant from the entry is a change by itself, even with both participant
    // codes blank.
    f.wAlteraTipoDocPart = !(v.edParticipanteAnt <= 0 && v.edParticipanteAtu <= 0 && !v.ckPartLancamentoContabil);
    f.wAlteraTipoPart = v.rgTipoParticipanteAnt != v.rgTipoParticipanteAtu;
    f.wAlteraCPFPart = !digitosIguais(v.edCPFMANUALAnt, v.edCPFMANUALAtu);
    f.wAlteraTipoLanc = v.cbLancamentoAnt != v.cbLancamentoAtu;
    f.wAlteraTipoCtaBanco = v.rgContaAnt != v.rgContaAtu;
    f.wAlteraCtaBanco = !(v.edContaBancariaAnt <= 0 && v.edContaBancariaAtu <= 0);
    f.wAlteraTipoCtaBancoTrans = v.rgContaAntTrans != v.rgContaAtuTrans;
    f.wAlteraCtaBancoTrans = !(v.edContaBancariaAntTrans <= 0 && v.edContaBancariaAtuTrans <= 0);
    f.wAlteraOperacao = v.rgTipoOperacaoAnt != v.rgTipoOperacaoAtu;
    return f;
}

TAlteracaoProdutorRural::TAlteracaoProdutorRural(Connection &c, int empresa, TInconsistencias_QZM &inconsistencias)
    : m_c(c), m_empresa(empresa), m_inc(inconsistencias)
{
}

QString TAlteracaoProdutorRural::MensagemSemRegistros()
{
    return QStringLiteral("Não há registros que satisfaçam as condições para alteração.");
}

QString TAlteracaoProdutorRural::MensagemSemLado()
{
    return QStringLiteral("Deve ser selecionada uma opção a débito ou a crédito para alterar");
}

QString TAlteracaoProdutorRural::NomeProcesso() { return QStringLiteral("Troca global do produtor rural"); }

// Returns the tabs with a change, in the fixed order of the table below. Unless
// ckPermiteTrocaSimultanea is set, the first one found is the only one run: changes to the
// property and the operation then give just apImovel.
QList<TAbaProdutorRural> TAlteracaoProdutorRural::AbasAExecutar(const TValoresProdutorRural &v,
                                                                const TFlagsProdutorRural &f)
{
    // The document tab runs when any one of its four flags is set, and the two account tabs have
    // two flags each. The tab methods look at the flags again to build their conditions.
    const std::pair<TAbaProdutorRural, bool> abas[] = {
        {apImovel, f.wAlteraImovel},
        {apTipoDocumento, f.wAlteraTipoDoc || f.wAlteraTipoDocPart || f.wAlteraTipoPart || f.wAlteraCPFPart},
        {apTipoLancamento, f.wAlteraTipoLanc},
        {apConta, f.wAlteraTipoCtaBanco || f.wAlteraCtaBanco},
        {apContaTransferencia, f.wAlteraTipoCtaBancoTrans || f.wAlteraCtaBancoTrans},
        {apOperacao, f.wAlteraOperacao},
    };
    QList<TAbaProdutorRural> out;
    for (const auto &[aba, roda] : abas) {
        if (!roda)
            continue;
        out << aba;
        if (!v.ckPermiteTrocaSimultanea)
            break;
    }
    return out;
}

// Runs the chosen tabs as a unit: the commit is the last step, so an exception in any tab or in
// the stamping leaves it unreached for all of them. A tab that is refused or locked does not
// throw, and the others go on.
TResultadoProdutorRural TAlteracaoProdutorRural::Executa(const std::vector<std::pair<int, qint64>> &escopo,
                                                         const TValoresProdutorRural &v)
{
    // The old lists reach further than the new ones. Their last position, such as 6 here or 2 for
    // the operation, asks for rows with no value and so makes no sense as a new value. Where -1 is
    // allowed it means that nothing is chosen.
    exigeFaixa(v.cbDocumentoAnt, -1, 6, "cbDocumentoAnt");
    exigeFaixa(v.cbDocumentoAtu, -1, 5, "cbDocumentoAtu");
    exigeFaixa(v.rgTipoParticipanteAnt, 0, 3, "rgTipoParticipanteAnt");
    exigeFaixa(v.rgTipoParticipanteAtu, 0, 2, "rgTipoParticipanteAtu");
    exigeFaixa(v.cbLancamentoAnt, -1, 3, "cbLancamentoAnt");
    exigeFaixa(v.cbLancamentoAtu, -1, 2, "cbLancamentoAtu");
    exigeFaixa(v.rgContaAnt, 0, 3, "rgContaAnt");
    exigeFaixa(v.rgContaAtu, 0, 2, "rgContaAtu");
    exigeFaixa(v.rgContaAntTrans, 0, 3, "rgContaAntTrans");
    exigeFaixa(v.rgContaAtuTrans, 0, 1, "rgContaAtuTrans");
    exigeFaixa(v.rgTipoOperacaoAnt, 0, 2, "rgTipoOperacaoAnt");
    exigeFaixa(v.rgTipoOperacaoAtu, 0, 1, "rgTipoOperacaoAtu");
    // The limit counts the mask characters too, since the text is stored as typed.
    if (v.edCPFMANUALAnt.size() > kTamanhoCpfManual || v.edCPFMANUALAtu.size() > kTamanhoCpfManual)
        throw EZorvanta(QStringLiteral("O CPF/CNPJ manual pode ter no máximo %1 caracteres.").arg(kTamanhoCpfManual));

    const TFlagsProdutorRural f = TFlagsProdutorRural::trataCamposProdutorRural(v);
    TResultadoProdutorRural res;
    // Clears what an earlier call on the same object left, so the stamps and the count belong to
    // this run.
    m_carimbar.clear();
    m_gravadas = 0;

    Transaction tx(m_c);
    for (TAbaProdutorRural aba : AbasAExecutar(v, f)) {
        Aba a;
        a.aba = aba;
        // These methods fill in the description and write nothing; the database is first touched
        // for the tab in executaAba.
        switch (aba) {
        case apImovel: pAlterarAbaImovel(v, a); break;
        case apTipoDocumento: pAlterarAbaTipoDoc(v, f, a); break;
        case apTipoLancamento: pAlterarAbaTipoLan(v, a); break;
        case apConta: pAlterarAbaConta(v, f, a); break;
        case apContaTransferencia: pAlterarAbaContaTrans(v, f, a); break;
        case apOperacao: pAlterarAbaOperacao(v, a); break;
        }
        executaAba(a, escopo, res);
        // An optional hook, called after each tab even when it found no entries or was held back.
        if (m_aposAba)
            m_aposAba(aba);
    }
    // The stamp waits until all tabs are done but stays inside the transaction, so the rural rows
    // and the mark on their entries are committed together.
    if (!m_carimbar.empty()) {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&m_c);
        OpcoesAlteracaoLote op;
        op.tipoLancamento = kTipoLancamentoAlterado;
        op.processo = NomeProcesso();
        res.lancamentosCarimbados =
            mgr.CarimbarAlteracao(std::vector<std::pair<int, qint64>>(m_carimbar.begin(), m_carimbar.end()), op);
    }
    // Counts writes, not entries: one entry changed by two tabs adds 2.
    res.linhasGravadas = m_gravadas;
    tx.commit();
    return res;
}

// Reads the entries of the scope that meet all the parts, company by company and in key order.
// With semCondicao the parts are ignored and the whole scope comes back, except for entries the
// manager keeps out of bulk changes.
std::vector<TAlteracaoProdutorRural::Candidata>
TAlteracaoProdutorRural::candidatas(const std::vector<std::pair<int, qint64>> &escopo, const QList<Parte> &partes,
                                    bool semCondicao)
{
    std::map<int, std::vector<qint64>> porEmpresa;
    for (const auto &[empresa, chave] : escopo)
        porEmpresa[empresa].push_back(chave);

    // One part that accepts a missing row is enough for the outer join. The other parts still do
    // their work: with "BDTIPMOV IS NULL" and "BDCTACOR = 7", an entry without a rural row passes
    // the first and fails the second, since NULL equals nothing.
    bool nula = semCondicao;
    QStringList condicao;
    QVariantList paramsCondicao;
    if (!semCondicao)
        for (const Parte &p : partes) {
            // The brackets are needed because some parts contain OR, which would otherwise be
            // split by the AND that joins the parts.
            condicao << QStringLiteral("(") + p.sql + QStringLiteral(")");
            paramsCondicao << p.params;
            nula = nula || p.nula;
        }

    std::vector<Candidata> out;
    for (auto &[empresa, chaves] : porEmpresa) {
        // Sorted first so that unique sees repeated keys side by side; without this a repeated key
        // could fall into two queries and be written twice.
        std::sort(chaves.begin(), chaves.end());
        chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
        // Used for entries that do not carry a chart of accounts of their own; the COALESCE in the
        // joins below prefers the one on the entry.
        const int plano = TSaldosContabeis::PlanoDaEmpresa(m_c, empresa > 0 ? empresa : m_empresa);
        // Keys go in slices of 400: 950 keys make three queries of 400, 400 and 150.
        for (std::size_t i = 0; i < chaves.size(); i += kChavesPorConsulta) {
            const std::size_t n = std::min(kChavesPorConsulta, chaves.size() - i);
            QString sql = QStringLiteral(
                "SELECT LAN.BDCODEMP, LAN.BDCHAVE, LAN.BDDATA, LAN.BDDEBITO, LAN.BDCREDITO, LAN.BDCODTERCEIROD, "
                "LAN.BDCODTERCEIROC, LAN.BDTIPOLAN, LAN.BDDATAEXTEMPORANEO, LAN.BDTIPOLANCFILIAL, "
                "PLAD.BDCTACAIXAPR AS BDCTACAIXAD, PLAD.BDCTABANCOPR AS BDCTABANCOD, PLAD.BDCTATRANSPR AS BDCTATRANSPRD, "
                "PLAC.BDCTACAIXAPR AS BDCTACAIXAC, PLAC.BDCTABANCOPR AS BDCTABANCOC, PLAC.BDCTATRANSPR AS BDCTATRANSPRC, "
                "PLAD.BDPARTICIPANTE, PLAC.BDPARTICIPANTE "
                "FROM ZORV_EMPRESAS_TLAN LAN ");
            sql += nula ? QStringLiteral("LEFT") : QStringLiteral("INNER");
            sql += QStringLiteral(
                " JOIN ZORV_EMPRESAS_TLPR LPR ON (LAN.BDCODEMP = LPR.BDCODEMP AND LAN.BDCHAVE = LPR.BDCHAVE) "
                "LEFT JOIN PLANOS_TPLA PLAD ON (PLAD.BDCODPLAPADRAO = COALESCE(LAN.BDCODPLAPADRAO, ?) AND "
                "PLAD.BDCODTPLA = LAN.BDDEBITO) "
                "LEFT JOIN PLANOS_TPLA PLAC ON (PLAC.BDCODPLAPADRAO = COALESCE(LAN.BDCODPLAPADRAO, ?) AND "
                "PLAC.BDCODTPLA = LAN.BDCREDITO) "
                "WHERE LAN.BDCODEMP = ? AND LAN.BDCHAVE IN (");
            sql += Sql::marcadores(qsizetype(n)) + QStringLiteral(")");
            if (!condicao.isEmpty())
                sql += QStringLiteral(" AND ") + condicao.join(QStringLiteral(" AND "));
            sql += QStringLiteral(" ORDER BY LAN.BDCHAVE");
            // The entries stay as read (accounts, sides) until the run ends.
            if (m_c.kind() == DatabaseKind::PostgreSQL)
                sql += QStringLiteral(" FOR UPDATE OF LAN");
            // Values are bound by position, so they follow the text of the statement: the plan for
            // each of the two account joins, the company, the keys, and last the values of the
            // conditions.
            QVariantList params{plano, plano, empresa};
            for (std::size_t k = 0; k < n; ++k)
                params << chaves[i + k];
            params << paramsCondicao;
            QSqlQuery q = Sql::query(m_c, sql, params);
            while (q.next()) {
                // A NULL date stays an invalid QDate, which is how the check below is told that
                // the entry has none.
                const QDate extemporaneo = q.value(8).isNull() ? QDate() : Dialect::toDate(q.value(8));
                // The entry manager decides which entries no bulk change may touch. Those are
                // skipped before the lock check, so they cannot hold back the rest.
                if (TLancamentoMGR::MotivoForaDoLote(q.value(7).toInt(), extemporaneo, q.value(9).toInt()) !=
                    ForaDoLote::Nenhum)
                    continue;
                Candidata l;
                // Columns are read by number. A column added in the middle of the SELECT shifts
                // all the indexes after it, including 7 to 9 used above.
                l.empresa = q.value(0).toInt();
                l.chave = q.value(1).toLongLong();
                l.data = Dialect::toDate(q.value(2));
                l.debito = q.value(3).toInt();
                l.credito = q.value(4).toInt();
                l.terceiroD = q.value(5).toInt();
                l.terceiroC = q.value(6).toInt();
                l.BDCTACAIXAD = Dialect::toBool(q.value(10));
                l.BDCTABANCOD = Dialect::toBool(q.value(11));
                l.BDCTATRANSPRD = Dialect::toBool(q.value(12));
                l.BDCTACAIXAC = Dialect::toBool(q.value(13));
                l.BDCTABANCOC = Dialect::toBool(q.value(14));
                l.BDCTATRANSPRC = Dialect::toBool(q.value(15));
                l.participanteD = q.value(16).toInt() == 1;
                l.participanteC = q.value(17).toInt() == 1;
                out.push_back(l);
            }
        }
    }
    return out;
}

// Checks the entries in groups of one company and one month. Entries of 3 and 20 March make a
// single check from the 3rd to the 20th, with the accounts and participants of both. One locked
// group is enough for the caller to hold back the whole tab.
bool TAlteracaoProdutorRural::bloqueada(const std::vector<Candidata> &linhas)
{
    struct Mes {
        QDate inicio, fim;
        QList<int> contas, participantes;
    };
    std::map<std::pair<int, int>, Mes> meses;
    for (const Candidata &l : linhas) {
        Mes &m = meses[{l.empresa, anoMes(l.data)}];
        // A new group starts with invalid dates, so its first entry sets both ends.
        if (!m.inicio.isValid() || l.data < m.inicio)
            m.inicio = l.data;
        if (!m.fim.isValid() || l.data > m.fim)
            m.fim = l.data;
        // An entry may have one side empty; the code 0 is no account and is left out of the check.
        for (int conta : {l.debito, l.credito})
            if (conta && !m.contas.contains(conta))
                m.contas << conta;
        for (int t : {l.terceiroD, l.terceiroC})
            if (t && !m.participantes.contains(t))
                m.participantes << t;
    }
    bool algum = false;
    for (const auto &[k, m] : meses) {
        const QString erro =
            TBloqLanMGR::VerificaPeriodoLancamento(m_c, k.first, m.inicio, m.fim, m.contas, m.participantes);
        // The loop goes on after an error, so the user gets all the locked periods at once and not
        // one per attempt.
        if (!erro.isEmpty()) {
            m_inc.Add_Erro(erro);
            algum = true;
        }
    }
    return algum;
}

// Writes one rural row, creating it when the entry has none. The columns passed in are the ones
// that change; the others of an existing row stay as they are.
void TAlteracaoProdutorRural::grava(const Candidata &l, const QList<Coluna> &colunas, const QList<Parte> &partes,
                                    bool semCondicao)
{
    QStringList nomes{QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE")};
    QVariantList valores{l.empresa, l.chave};
    for (const Coluna &c : colunas) {
        nomes << c.nome;
        valores << c.valor;
    }
    // Written with each change, from the accounts just read, so the mark follows the accounts even
    // if they were altered since the row was last saved.
    nomes << QStringLiteral("BDTRANSFERENCIA");
    valores << l.fTransferenciaPR();
    QString sql = Dialect::upsert(QStringLiteral("ZORV_EMPRESAS_TLPR"), nomes,
                                  {QStringLiteral("BDCODEMP"), QStringLiteral("BDCHAVE")});
    // A row found by its old values is replaced only while it still holds
    // them: another session's change in between fails the run.
    if (!semCondicao) {
        QStringList onde;
        for (const Parte &p : partes)
            if (p.daLinhaRural) {
                // The alias LPR exists only in the query of candidatas, so the upsert needs the
                // table's own name. Parts that read the accounts are left out because those tables
                // are not joined here. The text is copied first, as replace changes the string it
                // is called on.
                onde << QStringLiteral("(") + QString(p.sql).replace(QStringLiteral("LPR."), QStringLiteral("ZORV_EMPRESAS_TLPR.")) +
                            QStringLiteral(")");
                valores << p.params;
            }
        if (!onde.isEmpty())
            sql += QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND "));
    }
    // No row written means the old values no longer hold. The exception leaves Executa before the
    // commit, so rows already written in this run are not kept either.
    if (Sql::prepared(m_c, sql).exec(valores) == 0)
        throw ELancamento(QStringLiteral("O lançamento %1 da empresa %2 foi alterado ou excluído por outro usuário; "
                                         "atualize a consulta e repita a operação.")
                              .arg(l.chave)
                              .arg(l.empresa));
    ++m_gravadas;
    m_carimbar.insert({l.empresa, l.chave});
}

// Runs one tab in a fixed order: sides, candidates, locks, writing. The tab is listed in
// abasExecutadas once its sides are accepted, even if it then finds nothing or is locked.
void TAlteracaoProdutorRural::executaAba(const Aba &a, const std::vector<std::pair<int, qint64>> &escopo,
                                         TResultadoProdutorRural &res)
{
    if (a.lados && !a.ladoD && !a.ladoC) {
        m_inc.Add_Informativo(MensagemSemLado());
        return;
    }
    res.abasExecutadas << a.aba;
    const std::vector<Candidata> linhas = candidatas(escopo, a.partes, a.semCondicao);
    if (linhas.empty())
        return;
    // All candidates are checked before the first write, so a locked period stops the tab with
    // nothing of it written.
    if (bloqueada(linhas)) {
        res.abasBloqueadas << a.aba;
        return;
    }
    // Says that candidates were found and not locked. The entries may still be refused one by one
    // below, so the number of rows written is in linhasGravadas.
    res.wExecutouTroca = true;
    // An optional hook between reading the candidates and writing them.
    if (m_aposCandidatas)
        m_aposCandidatas(a.aba);
    for (const Candidata &l : linhas) {
        // The rural account must be on a ticked side. With only the debit box ticked, an entry
        // whose rural account is on the credit side is reported and skipped. For a tab without
        // side boxes either side will do.
        if (!l.getContaProdutorRural(a.lados ? a.ladoD : true, a.lados ? a.ladoC : true)) {
            m_inc.Add_Informativo(QStringLiteral("Chave %1: Alteração de %2 à Débito e Crédito >> Lançamento em que as "
                                                 "contas contábeis não são de produtor rural!")
                                      .arg(l.chave)
                                      .arg(a.palavras));
            continue;
        }
        // The tab's conditions go along with the values, so the write repeats the test the entry
        // was found by.
        grava(l, a.colunas(l), a.partes, a.semCondicao);
    }
}

namespace produtor_rural_detail {

// An equality on an old value, or the test that the row has none.
template <class Parte>
Parte igualOuNulo(const QString &coluna, bool nulo, const QVariant &valor)
{
    Parte p;
    p.daLinhaRural = true;
    if (nulo) {
        // In SQL an equality with NULL is never true, so a missing value needs its own test. An
        // entry without a rural row has no value either, hence nula, which asks for the outer
        // join.
        p.sql = coluna + QStringLiteral(" IS NULL");
        p.nula = true;
    } else {
        p.sql = coluna + QStringLiteral(" = ?");
        p.params << valor;
    }
    return p;
}

} // namespace produtor_rural_detail

void TAlteracaoProdutorRural::pAlterarAbaImovel(const TValoresProdutorRural &v, Aba &a)
{
    // With old property 0 and new 12, the tab fills in 12 where there is none, also for entries
    // that have no rural row yet. With 12 and 0 it clears 12.
    a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDCODIMOVRUR"), v.edImovelAnt <= 0, v.edImovelAnt);
    a.ladoD = v.ckDebitoImovel;
    a.ladoC = v.ckCreditoImovel;
    a.palavras = QStringLiteral("imóvel");
    // The new value is copied into the function, which is called later, once for each entry
    // written.
    a.colunas = [novo = v.edImovelAtu](const Candidata &) {
        return QList<Coluna>{{QStringLiteral("BDCODIMOVRUR"), codigoOuNulo(novo)}};
    };
}

void TAlteracaoProdutorRural::pAlterarAbaTipoLan(const TValoresProdutorRural &v, Aba &a)
{
    // Position 3 and an empty list (-1) both look for rows without a kind. A new position of -1 in
    // turn writes NULL.
    a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDTIPLAN"), v.cbLancamentoAnt == 3 || v.cbLancamentoAnt < 0,
                                   v.cbLancamentoAnt);
    a.ladoD = v.ckDebitoTipoLancamento;
    a.ladoC = v.ckCreditoTipoLancamento;
    a.palavras = QStringLiteral("tipo de lançamento");
    a.colunas = [novo = v.cbLancamentoAtu](const Candidata &) {
        return QList<Coluna>{{QStringLiteral("BDTIPLAN"), posicaoOuNula(novo)}};
    };
}

void TAlteracaoProdutorRural::pAlterarAbaOperacao(const TValoresProdutorRural &v, Aba &a)
{
    // Position 2 stands for rows without an operation. The new value can only be 0 or 1, so this
    // tab never clears the column.
    a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDTIPOPE"), v.rgTipoOperacaoAnt == 2, v.rgTipoOperacaoAnt);
    a.ladoD = v.ckDebitoOperacao;
    a.ladoC = v.ckCreditoOperacao;
    a.palavras = QStringLiteral("operação");
    // The other side of a transfer goes the other way: "Saída" 1 -> 0.
    a.colunas = [novo = v.rgTipoOperacaoAtu](const Candidata &) {
        return QList<Coluna>{{QStringLiteral("BDTIPOPE"), novo}, {QStringLiteral("BDTRANSTIPOPE"), novo == 1 ? 0 : 1}};
    };
}

namespace produtor_rural_detail {

// The kind of account and, for a bank account, the bank: a kind other than
// "Conta bancária" clears the bank.
template <class Coluna>
QList<Coluna> colunasConta(const QString &colunaTipo, const QString &colunaBanco, int novoTipo, bool alteraBanco,
                           qint64 novoBanco)
{
    // With kind 1 and bank 9 both columns are written; with kind 1 and bank 0 the bank becomes
    // NULL; with kind 1 and the bank not being changed, the stored bank is kept.
    QList<Coluna> out{{colunaTipo, novoTipo}};
    if (novoTipo != 1)
        out << Coluna{colunaBanco, QVariant()};
    else if (alteraBanco)
        out << Coluna{colunaBanco, codigoOuNulo(novoBanco)};
    return out;
}

} // namespace produtor_rural_detail

void TAlteracaoProdutorRural::pAlterarAbaConta(const TValoresProdutorRural &v, const TFlagsProdutorRural &f, Aba &a)
{
    // A condition is added just for what the user changed. If only the bank differs, rows are
    // found by bank whatever their kind, and at least one condition is present because the tab
    // runs only with one of the two flags set.
    if (f.wAlteraTipoCtaBanco)
        a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDTIPMOV"), v.rgContaAnt == 3, v.rgContaAnt);
    if (f.wAlteraCtaBanco)
        a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDCTACOR"), v.edContaBancariaAnt <= 0, v.edContaBancariaAnt);
    a.ladoD = v.ckDebitoBanco;
    a.ladoC = v.ckCreditoBanco;
    a.palavras = QStringLiteral("conta bancária");
    // The new kind is written whether or not it was changed, because colunasConta needs it to
    // decide if the bank is kept.
    a.colunas = [tipo = v.rgContaAtu, altera = f.wAlteraCtaBanco, banco = v.edContaBancariaAtu](const Candidata &) {
        return colunasConta<Coluna>(QStringLiteral("BDTIPMOV"), QStringLiteral("BDCTACOR"), tipo, altera, banco);
    };
}

void TAlteracaoProdutorRural::pAlterarAbaContaTrans(const TValoresProdutorRural &v, const TFlagsProdutorRural &f,
                                                    Aba &a)
{
    // Only entries between two rural-producer cash or bank accounts.
    Parte contas;
    // The same rule as Candidata::transferencia(), applied in the query, so the two must change
    // together. daLinhaRural stays false: this part reads the accounts, which the write in grava
    // cannot see.
    contas.sql = QStringLiteral("(UPPER(PLAD.BDCTACAIXAPR) = ? OR UPPER(PLAD.BDCTABANCOPR) = ?) AND "
                                "(UPPER(PLAC.BDCTACAIXAPR) = ? OR UPPER(PLAC.BDCTABANCOPR) = ?)");
    const QString verdade = Dialect::boolText(true);
    // One value for each of the four markers, in the order of the text.
    contas.params << verdade << verdade << verdade << verdade;
    a.partes << contas;
    if (f.wAlteraTipoCtaBancoTrans)
        a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDTRANSTIPMOV"), v.rgContaAntTrans == 3, v.rgContaAntTrans);
    if (f.wAlteraCtaBancoTrans)
        a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDTRANSCTACOR"), v.edContaBancariaAntTrans <= 0,
                                       v.edContaBancariaAntTrans);
    // The condition above already demands a rural account on both sides, so there is no side to
    // choose.
    a.lados = false;
    a.palavras = QStringLiteral("conta bancária");
    a.colunas = [tipo = v.rgContaAtuTrans, altera = f.wAlteraCtaBancoTrans,
                 banco = v.edContaBancariaAtuTrans](const Candidata &) {
        return colunasConta<Coluna>(QStringLiteral("BDTRANSTIPMOV"), QStringLiteral("BDTRANSCTACOR"), tipo, altera,
                                    banco);
    };
}

// Builds up to four conditions on the old values and a function that picks the new columns for
// each entry. Taking the participant from the accounting entry sets the conditions aside, so the
// whole scope is then examined.
void TAlteracaoProdutorRural::pAlterarAbaTipoDoc(const TValoresProdutorRural &v, const TFlagsProdutorRural &f, Aba &a)
{
    if (f.wAlteraTipoDoc)
        a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDTIPDOC"), v.cbDocumentoAnt == 6 || v.cbDocumentoAnt < 0,
                                       v.cbDocumentoAnt);
    // Position 3 looks for rows with no kind of participant, and for those the old code is not
    // compared.
    if (f.wAlteraTipoDocPart && v.rgTipoParticipanteAnt != 3)
        a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDCODTER"), v.edParticipanteAnt <= 0, v.edParticipanteAnt);
    if (f.wAlteraTipoPart) {
        if (v.rgTipoParticipanteAnt == 3) {
            Parte p;
            // No kind and kind 0 are treated alike. The OR carries no brackets of its own;
            // candidatas and grava add them.
            p.sql = QStringLiteral("LPR.BDTIPOPARTICIPANTE IS NULL OR LPR.BDTIPOPARTICIPANTE = 0");
            p.nula = true;
            p.daLinhaRural = true;
            a.partes << p;
        } else {
            a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDTIPOPARTICIPANTE"), false, v.rgTipoParticipanteAnt);
        }
    }
    if (f.wAlteraCPFPart) {
        // A field holding just a mask has no digits and is treated as empty, the same rule as in
        // cpfOuNulo.
        if (TCNPJ_CPF_CEI_CAEPF_QZM::GetSohNumeros(v.edCPFMANUALAnt).isEmpty()) {
            // Empty, whatever mask it was kept with ("   .   .   -").
            Parte p;
            p.sql = QStringLiteral("LPR.BDCPFMANUAL IS NULL OR TRIM(REPLACE(REPLACE(REPLACE(LPR.BDCPFMANUAL, "
                                   "'.', ''), '-', ''), '/', '')) = ''");
            p.nula = true;
            p.daLinhaRural = true;
            a.partes << p;
        } else {
            // Compared as text, mask included, so the old value must be typed in the form it was
            // stored in.
            a.partes << igualOuNulo<Parte>(QStringLiteral("LPR.BDCPFMANUAL"), false, v.edCPFMANUALAnt);
        }
    }
    // The participant taken from the entry: every entry in scope is a candidate.
    a.semCondicao = v.ckPartLancamentoContabil;
    a.ladoD = v.ckDebitoDocumento;
    a.ladoC = v.ckCreditoDocumento;
    a.palavras = QStringLiteral("tipo de documento");
    // The values and flags are copied, but the function also adds lines to m_inc through this, so
    // it must not outlive the object. The branches go from the strongest rule to the weakest:
    // participant from the entry, then transfers and kind 1, then just what was changed.
    a.colunas = [this, v, f](const Candidata &l) {
        // Only the columns the tab was asked to change are written; a new
        // kind of participant clears what it no longer uses (the
        // participant outside kind 0, the typed CPF outside kind 2).
        QList<Coluna> colunas;
        if (f.wAlteraTipoDoc)
            colunas << Coluna{QStringLiteral("BDTIPDOC"), posicaoOuNula(v.cbDocumentoAtu)};
        const int novoTipo = v.rgTipoParticipanteAtu;
        // True when exactly one side takes participants. If that is the debit side with
        // participant 15, BDCODTER becomes 15 and the typed CPF is cleared. With both sides or
        // neither there is no clear choice, and the branches below decide.
        if (v.ckPartLancamentoContabil && l.participanteD != l.participanteC) {
            colunas << Coluna{QStringLiteral("BDCODTER"), codigoOuNulo(l.participanteD ? l.terceiroD : l.terceiroC)}
                    << Coluna{QStringLiteral("BDTIPOPARTICIPANTE"), novoTipo}
                    << Coluna{QStringLiteral("BDCPFMANUAL"), QVariant()};
        } else if (l.transferencia() || novoTipo == 1) {
            // Only a transfer is reported. An entry that comes here because the new kind is 1 is
            // cleared without a line, since the user asked for it.
            if (l.transferencia())
                m_inc.Add_Informativo(
                    QStringLiteral("Chave %1: Alteração de tipo de documento >> Lançamentos de transferência entre "
                                   "contas contábeis de produtor rural, não será efetuada a troca do participante")
                        .arg(l.chave));
            colunas << Coluna{QStringLiteral("BDCODTER"), QVariant()};
            if (f.wAlteraTipoPart)
                colunas << Coluna{QStringLiteral("BDTIPOPARTICIPANTE"), novoTipo};
            colunas << Coluna{QStringLiteral("BDCPFMANUAL"), QVariant()};
        } else {
            // Clearing depends on the kind having been changed. Going from kind 0 to 2 clears the
            // participant and keeps the CPF column for the new value; going from 2 to 0 does the
            // reverse. With the kind unchanged neither is cleared by this rule.
            const bool limpaParticipante = f.wAlteraTipoPart && novoTipo != 0;
            const bool limpaCpf = f.wAlteraTipoPart && novoTipo != 2;
            if (limpaParticipante)
                colunas << Coluna{QStringLiteral("BDCODTER"), QVariant()};
            else if (f.wAlteraTipoDocPart)
                colunas << Coluna{QStringLiteral("BDCODTER"), codigoOuNulo(v.edParticipanteAtu)};
            if (f.wAlteraTipoPart)
                colunas << Coluna{QStringLiteral("BDTIPOPARTICIPANTE"), novoTipo};
            if (limpaCpf)
                colunas << Coluna{QStringLiteral("BDCPFMANUAL"), QVariant()};
            else if (f.wAlteraCPFPart)
                colunas << Coluna{QStringLiteral("BDCPFMANUAL"), cpfOuNulo(v.edCPFMANUALAtu)};
        }
        // Adds a notice and nothing more: the columns chosen above are still returned and written
        // for this entry.
        if (v.ckPartLancamentoContabil && l.participanteD && l.participanteC)
            m_inc.Add_Informativo(QStringLiteral("Chave de lançamento %1: Alteração de tipo de documento >> Não "
                                                 "informado o participante do produtor rural, pois o lançamento "
                                                 "contábil possui participante nas contas de débito e crédito.")
                                      .arg(l.chave));
        return colunas;
    };
}

} // namespace zorv
