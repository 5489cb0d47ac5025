/*
 * Checks delivered ECD files and imports them into I157 preparations. lerArquivoI157 walks the
 * file for order, groups, cost centres and the last period's balances, reads the accounts in a
 * second pass, and adds the balances up the hierarchy; GetImportacaoPlanoContas then writes the
 * result in one transaction, either rebuilding the preparation or refreshing its balances.
 * Balances for a transfer stay in memory instead, and GetImportacaoSaldosTransferencia loads them
 * again only when file, chart or preparation changes. The check functions answer true for a file
 * to refuse, the import functions true for success.
 */
#include "platform/accounting/TPLANO_PADRAO_ECD_I157MGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/legal/LeitorECD.h"
#include "platform/services/Dialogs.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <vector>

namespace zorv {

namespace {

// One old account as the file gives it.
struct ContaLidaI157 {
    // superior holds the file's code of the account above, not a position; the balance walk in
    // lerArquivoI157 resolves it through its index.
    QString codigo, superior, nome, fisica;
    int tipo = 1;        // 0 synthetic, 1 analytic
    int grupo = 0;       // ECD group 1..6; 0 when the nature code is none of the layout's
    int participante = 0;
    Currency assinado;   // closing balance of the last period, debit positive
};

// What a preparation takes from a delivered file.
struct ArquivoI157 {
    std::vector<ContaLidaI157> contas;              // I050 order (a repeated code keeps its first place)
    std::vector<std::pair<QString, QString>> centros; // I100: code, name, file order
    QList<TItemSaldoI157> itens;                    // the last I150 period's closing balances
    bool temI150 = false;
    QStringList avisos;
};

// The ECD group of a nature code: 01..05 as they are, 09 (others) as 6.
int grupoDaNaturezaI157(const QString &natureza)
{
    // Text that is not a number gives group 0, which the import stores as null. "03" gives 3, "09"
    // gives 6 and "07" gives 0.
    bool ok = false;
    const int n = natureza.trimmed().toInt(&ok);
    if (!ok)
        return 0;
    if (n >= 1 && n <= 5)
        return n;
    return n == 9 ? 6 : 0;
}

// An analytic account written as a participant sub-account: its last part
// is the participant's code in nine digits.
bool contaDeParticipanteI157(const QString &codigo)
{
    // For "1.1.02.000000123" the last part is "000000123", which qualifies. A code without points
    // is its own last part, so a bare "123456789" is turned down by the second test.
    const QString ultima = codigo.section(QLatin1Char('.'), -1);
    if (ultima.size() != 9 || ultima == codigo)
        return false;
    for (QChar ch : ultima)
        if (!ch.isDigit())
            return false;
    return true;
}

// Only a C, in either case and with spaces around it, means credit; any other text, blank
// included, counts as debit.
QString ladoI157(const QString &indicador) { return indicador.trimmed().toUpper() == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("D"); }

// Reads the file (throws ErroLeituraECD when it cannot be read).
ArquivoI157 lerArquivoI157(const QString &arquivo)
{
    ArquivoI157 r;
    // The hash and the sets keep no order, so this list remembers where each account code first
    // appeared. The import numbers the accounts in that order.
    QStringList ordem;
    QSet<QString> vistas, centrosVistos;
    // The record keeps the nature's label only: the group comes from here
    // (a repeated code takes its last line's, as the accounts do).
    QHash<QString, int> grupos;
    LeitorECD leitor(arquivo);
    leitor.percorrerLinhas([&](const LinhaECD &l) {
        if (l.eRegistro("I050")) {
            const QString codigo = l.campo(6);
            // Runs for repeated codes too, before the test below, so the last line decides the
            // group while the first one decides the position.
            grupos.insert(codigo, grupoDaNaturezaI157(l.campo(3)));
            if (!vistas.contains(codigo)) {
                vistas.insert(codigo);
                ordem << codigo;
            }
        } else if (l.eRegistro("I100")) {
            const QString codigo = l.campo(3);
            // Cost centres without a code are skipped, and a repeated code keeps the name of its
            // first line.
            if (!codigo.isEmpty() && !centrosVistos.contains(codigo)) {
                centrosVistos.insert(codigo);
                r.centros.emplace_back(codigo, l.campo(4));
            }
        } else if (l.eRegistro("I150")) {
            r.temI150 = true;
            // Each I150 opens a new period, so the balances gathered so far are dropped. A file
            // with twelve periods ends up with the balances of the twelfth only.
            r.itens.clear();
        } else if (l.eRegistro("I155") && r.temI150) {
            const TRegistroI155 s = ecd::LerI155(l.campos());
            r.itens << TItemSaldoI157{s.Classificacao, s.CentroCusto, ladoI157(s.DebCredFinal), s.SaldoFinal};
        }
        // True asks for the next line. The last period is known only at the end of the file, so
        // this walk does not stop early.
        return true;
    });

    // The dictionary owns the records it hands out, so the pointers taken from it below are valid
    // only inside this function; what is needed is copied into ContaLidaI157.
    TDictionaryQZM<TRegistroI050> dic(doOwnsValues);
    LeitorECD contas(arquivo);
    contas.lerContas(dic, r.avisos);
    // Maps an account code to its index in r.contas. The balances use it to find their account and
    // then to climb from one account to the one above.
    QHash<QString, int> posicao;
    for (const QString &codigo : ordem) {
        const TRegistroI050 *c = dic.Valor(codigo);
        // A code the account reader did not keep is left out, which is why the position is taken
        // from the size of r.contas and not from the place in ordem.
        if (!c)
            continue;
        ContaLidaI157 a;
        a.codigo = codigo;
        a.superior = c->ClassificacaoCtaAcima;
        a.nome = c->NomeCta;
        a.fisica = c->ClassificacaoSave;
        a.tipo = c->TipoCta == QLatin1String("T") ? 0 : 1;
        a.grupo = grupos.value(codigo);
        // Only an analytic account can be a participant's: a title whose last part has nine digits
        // stays 0.
        a.participante = a.tipo == 1 && contaDeParticipanteI157(codigo) ? 1 : 0;
        posicao.insert(codigo, int(r.contas.size()));
        r.contas.push_back(a);
    }
    // Balances: analytic accounts sum their cost centres; every account
    // above them sums theirs (a cycle stops the walk).
    for (const TItemSaldoI157 &i : r.itens) {
        // Balances of unknown codes are ignored, and so are those given directly to a title,
        // because a title's total is built only from the analytic accounts below it.
        const auto p = posicao.constFind(i.BDCTALON);
        if (p == posicao.cend() || r.contas[size_t(*p)].tipo != 1)
            continue;
        // Debits add and credits subtract. An account with 100 D in one cost centre and 30 C in
        // another ends at 70, and both amounts reach each account above it.
        const Currency v = i.BDDEBCRE == QLatin1String("C") ? Currency() - i.BDSALDO : i.BDSALDO;
        // Holds the positions already visited for this one balance, so two accounts that name each
        // other as superior each receive the amount once and the loop ends.
        QSet<int> caminho;
        for (int k = *p; k >= 0 && !caminho.contains(k);) {
            caminho.insert(k);
            r.contas[size_t(k)].assinado += v;
            // A superior that is not among the accounts read gives -1, which ends the climb at the
            // top of the hierarchy.
            k = posicao.value(r.contas[size_t(k)].superior, -1);
        }
    }
    return r;
}

// A blank path and a directory count as not found, so the callers need only one test and one
// message.
bool arquivoExisteI157(const QString &arquivo)
{
    const QFileInfo fi(arquivo);
    return !arquivo.trimmed().isEmpty() && fi.exists() && fi.isFile();
}

QString msgArquivoNaoEncontradoI157(const QString &arquivo)
{
    return QStringLiteral("Arquivo não encontrado: %1").arg(arquivo);
}

// The caller opens the transaction, so the deletions stand or fall together with whatever else it
// does. The mapping tables name the preparation's chart BDCODPLAPADRAOECD and the others
// BDCODPLAPADRAO, but the same pair of values serves them all. With cabecalho false the header row
// stays and only its contents go.
void apagaPreparacaoI157(Connection &c, int plano, int preparacao, bool cabecalho)
{
    const QVariantList k{plano, preparacao};
    Sql::exec(c, QStringLiteral("DELETE FROM PLANOS_TPLA_I157 WHERE BDCODPLAPADRAOECD = ? AND BDCODPLAPADRAOI157 = ?"), k);
    Sql::exec(c, QStringLiteral("DELETE FROM CENTROS_TPCC_I157 WHERE BDCODPLAPADRAOECD = ? AND BDCODPLAPADRAOI157 = ?"), k);
    Sql::exec(c, QStringLiteral("DELETE FROM PLANOS_TPLA_ECD_I157 WHERE BDCODPLAPADRAO = ? AND BDCODPLAPADRAOI157 = ?"), k);
    Sql::exec(c, QStringLiteral("DELETE FROM CENTROS_TPCC_ECD_I157 WHERE BDCODPLAPADRAO = ? AND BDCODPLAPADRAOI157 = ?"), k);
    if (cabecalho)
        Sql::exec(c, QStringLiteral("DELETE FROM TPLANO_PADRAO_ECD_I157 WHERE BDCODPLAPADRAO = ? AND BDCODPLAPADRAOI157 = ?"),
                  k);
}

} // namespace

bool TItensSaldoI157::CarregaItensDoArquivo(const QString &arquivo)
{
    if (!arquivoExisteI157(arquivo)) {
        DlgWarOk(msgArquivoNaoEncontradoI157(arquivo));
        return false;
    }
    QList<TItemSaldoI157> itens;
    bool temI150 = false;
    try {
        // The delivered file is the year before the export: its last period
        // closes the balances the export opens with.
        LeitorECD leitor(arquivo);
        leitor.percorrerLinhas([&](const LinhaECD &l) {
            // Works as in lerArquivoI157: a new period discards the previous one, and an I155
            // before the first I150 is ignored.
            if (l.eRegistro("I150")) {
                temI150 = true;
                itens.clear();
            } else if (temI150 && l.eRegistro("I155")) {
                const TRegistroI155 s = ecd::LerI155(l.campos());
                itens << TItemSaldoI157{s.Classificacao, s.CentroCusto, ladoI157(s.DebCredFinal), s.SaldoFinal};
            }
            return true;
        });
    } catch (const ErroLeituraECD &e) {
        DlgWarOk(e.message());
        return false;
    }
    // Told apart from an empty list on purpose: a last period without I155 records is accepted and
    // loads no items.
    if (!temI150) {
        DlgWarOk(QStringLiteral("O arquivo %1 não possui saldos periódicos (registro I150).").arg(arquivo));
        return false;
    }
    // The members change only here, after the reading and the checks, so a failed load leaves the
    // earlier items and file name as they were. The chart and preparation codes are for the caller
    // to set.
    FItensSaldo = itens;
    FArquivo = arquivo;
    return true;
}

const QString &TPLANO_PADRAO_ECD_I157MGR::Tabela()
{
    static const QString t = QStringLiteral("TPLANO_PADRAO_ECD_I157");
    return t;
}

TPLANO_PADRAO_ECD_I157MGR::TPLANO_PADRAO_ECD_I157MGR(QObject *owner, const QString &dataModuleName,
                                                     const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
    // The old accounts filled in here are listed through that routine, so it is made available as
    // soon as this manager exists.
    TPLANOS_TPLA_I157MGR::RegistraProcedimento();
}

TPLANO_PADRAO_ECD_I157MGR *TPLANO_PADRAO_ECD_I157MGR::CreateMgr(QObject *owner, bool)
{
    return new TPLANO_PADRAO_ECD_I157MGR(owner);
}

// Uses the manager's own connection, the one GetImportacaoPlanoContas opens its transaction on, so
// a call from there runs inside that transaction.
bool TPLANO_PADRAO_ECD_I157MGR::getExistePlano(int plano, int preparacao)
{
    return !Sql::scalar(GetConnection(),
                        QStringLiteral("SELECT 1 FROM TPLANO_PADRAO_ECD_I157 WHERE BDCODPLAPADRAO = ? "
                                       "AND BDCODPLAPADRAOI157 = ?"),
                        {plano, preparacao})
                .isNull();
}

bool TPLANO_PADRAO_ECD_I157MGR::getPlanoCentroCusto(int plano, int preparacao)
{
    return GetCodigoCentroCusto(plano, preparacao) > 0;
}

// Gives 0 both when the preparation does not exist and when it has no cost-centre plan;
// getPlanoCentroCusto reads either as "none".
int TPLANO_PADRAO_ECD_I157MGR::GetCodigoCentroCusto(int plano, int preparacao)
{
    return Sql::scalar(GetConnection(),
                       QStringLiteral("SELECT BDCODCENTRO FROM TPLANO_PADRAO_ECD_I157 WHERE BDCODPLAPADRAO = ? "
                                      "AND BDCODPLAPADRAOI157 = ?"),
                       {plano, preparacao})
        .toInt();
}

// ignorar leaves one preparation out of the search, so a preparation keeping its own name does not
// clash with itself. The comparison ignores case, and spaces are trimmed from the given name only.
bool TPLANO_PADRAO_ECD_I157MGR::getExisteNome(int plano, const QString &nome, int ignorar)
{
    return !Sql::scalar(GetConnection(),
                        QStringLiteral("SELECT 1 FROM TPLANO_PADRAO_ECD_I157 WHERE BDCODPLAPADRAO = ? AND "
                                       "UPPER(BDNOME) = UPPER(?) AND BDCODPLAPADRAOI157 <> ?"),
                        {plano, nome.trimmed(), ignorar})
                .isNull();
}

int TPLANO_PADRAO_ECD_I157MGR::getUltimoRegistro(int plano)
{
    return Sql::scalar(GetConnection(),
                       QStringLiteral("SELECT MAX(BDCODPLAPADRAOI157) FROM TPLANO_PADRAO_ECD_I157 WHERE BDCODPLAPADRAO = ?"),
                       {plano})
        .toInt();
}

// MAX over no rows is null and reads as 0, so the first preparation of a chart gets 1. With codes
// 1 and 3 the next is 4. The code is not reserved here; it is taken only when the header row is
// inserted.
int TPLANO_PADRAO_ECD_I157MGR::getProximoCodigo(int plano) { return getUltimoRegistro(plano) + 1; }

QString TPLANO_PADRAO_ECD_I157MGR::getArquivo(QObject *owner, int plano, int preparacao)
{
    return Sql::scalar(ConexaoDoDono(owner),
                       QStringLiteral("SELECT BDARQUIVO FROM TPLANO_PADRAO_ECD_I157 WHERE BDCODPLAPADRAO = ? "
                                      "AND BDCODPLAPADRAOI157 = ?"),
                       {plano, preparacao})
        .toString();
}

// Removes the preparation it is given, whether or not it is the chart's last, along with its
// accounts, cost centres, mappings and header.
void TPLANO_PADRAO_ECD_I157MGR::deleteUltimoRegistro(QObject *owner, int plano, int preparacao)
{
    Connection &c = ConexaoDoDono(owner);
    Transaction tx(c);
    apagaPreparacaoI157(c, plano, preparacao, true);
    tx.commit();
}

// True means the file must be refused and the user has already been told why. The checks run in
// order and stop at the first failure, so one message is shown per call.
bool TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistente(QObject *, const QString &arquivo, bool exigeAssinatura,
                                                        bool exigeSaldos, bool exigeEncerramento)
{
    if (!arquivoExisteI157(arquivo)) {
        DlgWarOk(msgArquivoNaoEncontradoI157(arquivo));
        return true;
    }
    // The signature is looked up even when it is not required, because the same call throws for an
    // incomplete file and the catch below turns that into a refusal.
    try {
        // Refuses a file without a complete closing record (incomplete).
        const bool assinado = LeitorECD::ArquivoEstaAssinado(arquivo);
        if (exigeAssinatura && !assinado) {
            DlgWarOk(QStringLiteral("O arquivo %1 não está assinado. Informe o arquivo da ECD entregue, "
                                    "devidamente assinado.")
                         .arg(arquivo));
            return true;
        }
        if (exigeSaldos) {
            bool temI150 = false;
            LeitorECD leitor(arquivo);
            leitor.percorrerLinhas([&](const LinhaECD &l) {
                // Returning false ends the walk at the first I150. That also makes the plain
                // assignment enough, since no later line can set the flag back to false.
                temI150 = l.eRegistro("I150");
                return !temI150;
            });
            if (!temI150) {
                DlgWarOk(QStringLiteral("O arquivo %1 não possui saldos periódicos (registro I150).").arg(arquivo));
                return true;
            }
        }
        if (exigeEncerramento && !LeitorECD::ArquivoContemI355(arquivo)) {
            DlgWarOk(QStringLiteral("O arquivo %1 não possui saldos das contas de resultado antes do encerramento "
                                    "(registro I355).")
                         .arg(arquivo));
            return true;
        }
    } catch (const ErroLeituraECD &e) {
        DlgWarOk(e.message());
        return true;
    }
    return false;
}

// Same convention as GetArquivoInconsistente: true means refuse, with the message already shown.
bool TPLANO_PADRAO_ECD_I157MGR::GetArquivoInconsistenteCC(const QString &arquivo)
{
    if (!arquivoExisteI157(arquivo)) {
        DlgWarOk(msgArquivoNaoEncontradoI157(arquivo));
        return true;
    }
    if (!LeitorECD::ArquivoEntregueComCentroCusto(arquivo)) {
        DlgWarOk(QStringLiteral("O arquivo %1 não possui centros de custo (registro I100). Informe a preparação "
                                "sem plano de centro de custo.")
                     .arg(arquivo));
        return true;
    }
    return false;
}

// With novo the old accounts and cost centres are rebuilt from the file and the mappings are lost.
// Without it only the balances change, so account codes and mappings survive. The file is read and
// checked before the transaction opens, so an unreadable or incomplete one leaves the database
// untouched.
bool TPLANO_PADRAO_ECD_I157MGR::GetImportacaoPlanoContas(int plano, int preparacao, const QString &arquivo,
                                                         QObject *owner, bool novo, int planoCentroCusto,
                                                         const QString &nome)
{
    Q_UNUSED(owner);
    if (!arquivoExisteI157(arquivo)) {
        DlgWarOk(msgArquivoNaoEncontradoI157(arquivo));
        return false;
    }
    ArquivoI157 lido;
    try {
        lido = lerArquivoI157(arquivo);
    } catch (const ErroLeituraECD &e) {
        DlgWarOk(e.message());
        return false;
    }
    if (lido.contas.empty()) {
        DlgWarOk(QStringLiteral("O arquivo %1 não possui plano de contas (registro I050).").arg(arquivo));
        return false;
    }
    if (!lido.temI150) {
        DlgWarOk(QStringLiteral("O arquivo %1 não possui saldos periódicos (registro I150).").arg(arquivo));
        return false;
    }

    Connection &c = GetConnection();
    Transaction tx(c);
    if (novo) {
        // A header that already exists keeps its name; the nome argument counts only when the row
        // is created.
        if (!getExistePlano(plano, preparacao)) {
            // Without a name the file's is used, minus its last extension: "ecd.2020.txt" gives
            // "ecd.2020".
            QString n = nome.trimmed().isEmpty() ? QFileInfo(arquivo).completeBaseName() : nome.trimmed();
            n = n.left(100);
            // Cutting to 90 leaves room for the suffix inside the 100 characters allowed above:
            // preparation 12 adds " (12)", five characters, for 95 at most.
            if (getExisteNome(plano, n, preparacao))
                n = QStringLiteral("%1 (%2)").arg(n.left(90)).arg(preparacao);
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TPLANO_PADRAO_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDNOME) "
                                     "VALUES (?, ?, ?)"),
                      {plano, preparacao, n});
        }
        // Runs for new and existing headers alike, so a second import also replaces the file path
        // and the cost-centre plan.
        Sql::exec(c,
                  QStringLiteral("UPDATE TPLANO_PADRAO_ECD_I157 SET BDARQUIVO = ?, BDCODCENTRO = ? "
                                 "WHERE BDCODPLAPADRAO = ? AND BDCODPLAPADRAOI157 = ?"),
                  {arquivo, planoCentroCusto > 0 ? QVariant(planoCentroCusto) : QVariant(QMetaType::fromType<int>()),
                   plano, preparacao});
        // The header just written has to stay, hence false. The mappings must go with the
        // accounts, because the accounts are renumbered below and a kept mapping could then point
        // at a different one.
        apagaPreparacaoI157(c, plano, preparacao, false);
        Sql::Statement conta(c, QStringLiteral(
                                    "INSERT INTO PLANOS_TPLA_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, BDCODTPLA, "
                                    "BDCTALON, BDCTALON_FISICO, BDCTALONSUP, BDNOMCTA, BDTIPCTA, BDCODGRUPOCTA, "
                                    "BDPARTICIPANTE, BDVALOR_ORIGINAL, BDDEBCRE_ORIGINAL) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Accounts are numbered 1, 2, 3 in file order, and this number is the BDCODTPLA by which
        // GetSQLContas sorts and the mapping refers to them.
        int codigo = 0;
        for (const ContaLidaI157 &a : lido.contas) {
            // The signed total is split into an amount and a side, since the table keeps them in
            // two columns. The balance-only branch below must store them in the same form.
            const TSaldoDC s = TSaldoDC::deAssinado(a.assinado);
            conta.exec({plano, preparacao, ++codigo, a.codigo, a.fisica, a.superior, a.nome.left(150), a.tipo,
                        a.grupo > 0 ? QVariant(a.grupo) : QVariant(QMetaType::fromType<int>()), a.participante,
                        s.saldo.raw(), s.debCre});
        }
        Sql::Statement centro(c, QStringLiteral("INSERT INTO CENTROS_TPCC_ECD_I157 (BDCODPLAPADRAO, BDCODPLAPADRAOI157, "
                                                "BDCODTPCC, BDCTALON, BDNOMCTA) VALUES (?, ?, ?, ?, ?)"));
        // Cost centres have a numbering of their own, starting again from 1.
        codigo = 0;
        for (const auto &[cod, nomeCentro] : lido.centros)
            centro.exec({plano, preparacao, ++codigo, cod, nomeCentro.left(150)});
    } else {
        // Leaves before anything is written and without a commit: balances can only be refreshed
        // in a preparation that already exists.
        if (!getExistePlano(plano, preparacao)) {
            DlgWarOk(QStringLiteral("A preparação %1 não existe no plano de contas %2.").arg(preparacao).arg(plano));
            return false;
        }
        // Only the balances: an old account the file no longer has reads 0.
        Sql::exec(c,
                  QStringLiteral("UPDATE PLANOS_TPLA_ECD_I157 SET BDVALOR_ORIGINAL = 0, BDDEBCRE_ORIGINAL = 'D' "
                                 "WHERE BDCODPLAPADRAO = ? AND BDCODPLAPADRAOI157 = ?"),
                  {plano, preparacao});
        // Matches on the file's account code and not on BDCODTPLA, because another file may list
        // the accounts in a different order. An account that is new in the file matches no row and
        // is not added.
        Sql::Statement saldo(c, QStringLiteral("UPDATE PLANOS_TPLA_ECD_I157 SET BDVALOR_ORIGINAL = ?, "
                                               "BDDEBCRE_ORIGINAL = ? WHERE BDCODPLAPADRAO = ? "
                                               "AND BDCODPLAPADRAOI157 = ? AND BDCTALON = ?"));
        for (const ContaLidaI157 &a : lido.contas) {
            // The reset above has already set these accounts to zero, so updating them again would
            // change nothing.
            if (a.assinado.isZero())
                continue;
            const TSaldoDC s = TSaldoDC::deAssinado(a.assinado);
            saldo.exec({s.saldo.raw(), s.debCre, plano, preparacao, a.codigo});
        }
    }
    tx.commit();
    // Shown after the commit, so the transaction is not held open while the user reads the
    // warnings.
    if (!lido.avisos.isEmpty())
        DlgWarOk(lido.avisos.join(QLatin1Char('\n')));
    return true;
}

bool TPLANO_PADRAO_ECD_I157MGR::GetImportacaoSaldosTransferencia(const QString &formaEscrituracao, int preparacao,
                                                                 const QString &filiais, int empresa,
                                                                 const QString &arquivo, QObject *owner,
                                                                 TPLANOS_TPLA_ECD_I157MGR &contas,
                                                                 int contabilizacao)
{
    Q_UNUSED(formaEscrituracao);
    Q_UNUSED(filiais);
    Q_UNUSED(contabilizacao);
    // The chart is derived from the company and not passed in. contas stands in for a null owner,
    // here and for the connection below.
    const int plano = TEmpresasMGR::GetCodigoPlanoContas(owner ? owner : &contas, empresa);
    const bool existe = !Sql::scalar(ConexaoDoDono(owner ? owner : &contas),
                                     QStringLiteral("SELECT 1 FROM TPLANO_PADRAO_ECD_I157 WHERE BDCODPLAPADRAO = ? "
                                                    "AND BDCODPLAPADRAOI157 = ?"),
                                     {plano, preparacao})
                             .isNull();
    if (!existe) {
        DlgWarOk(QStringLiteral("Nenhum plano cadastrado pra empresa informada"));
        return false;
    }
    // The balances in memory are reused only when file path, chart and preparation all match. The
    // file is compared by path, not by content.
    if (contas.ItensCarregados() && contas.FArquivo == arquivo && contas.FCodPlaPadrao == plano &&
        contas.FCodPlaPadraoI157 == preparacao)
        return true;
    if (!contas.CarregaItensDoArquivo(arquivo))
        return false;
    // Set only after a successful load. Together with FArquivo, which the load itself sets, these
    // two are what the reuse test above compares on the next call.
    contas.FCodPlaPadrao = plano;
    contas.FCodPlaPadraoI157 = preparacao;
    return true;
}

} // namespace zorv
