/*
 * Runs one unattended lock: it reads a company and a date from the task's texts, widens the date
 * to its month and has the lock manager close that month. Execute drives the whole run. It refuses
 * bad parameters before a transaction opens, then holds the company, looks for an existing lock
 * and either records that one or makes a new one. Two static builders query the database for the
 * screens and the users and lay them out as flat lists of headers and items, which go to the lock
 * manager together. The outcome stays in FCodigoBloqueio for whoever started the run.
 */
#include "entry_maintenance/uAutoThreadBloqueioAutomatico.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Periods.h"

#include <stdexcept>

namespace zorv {

namespace {

const QString &bloqAutoTarefa_Tabela()
{
    static const QString t = QStringLiteral("TBLOQLAN_EMPRESA");
    return t;
}

// The code is padded with zeros to four digits and the name trimmed: 7 and " Ana " give "0007 -
// Ana". A longer code is kept whole.
QString bloqAutoTarefa_CodigoENome(int codigo, const QString &nome)
{
    return QStringLiteral("%1 - %2").arg(codigo, 4, 10, QLatin1Char('0')).arg(nome.trimmed());
}

// The systems whose screens the task locks, in the order they are listed.
struct SistemaBloqueado {
    int codigo;
    const char *titulo;
};
// These codes also stand in the IN list of the query in MontaArvoreBloqueio, beside 0 for shared
// resources. A system added here needs its code there too, or just the shared resources would be
// found for it.
constexpr SistemaBloqueado kBloqAutoTarefa_Sistemas[] = {{2, "FOLHA"}, {3, "FISCAL"}, {4, "CONTÁBIL"}};

} // namespace

TAutoThreadBloqueioAutomatico::TAutoThreadBloqueioAutomatico(QObject *owner) : TAutoThreadServidorPadrao(owner) {}

TAutoThreadBloqueioAutomatico *TAutoThreadBloqueioAutomatico::Create(QObject *owner)
{
    return new TAutoThreadBloqueioAutomatico(owner);
}

QString TAutoThreadBloqueioAutomatico::MensagemJaBloqueado(const QDate &mes)
{
    return QStringLiteral("Não foi efetuado bloqueio automático, pois já há bloqueio na referência ")
           + mes.toString(QStringLiteral("MM/yyyy")) + QLatin1Char('.');
}

// The whole trimmed text must fit one of the two formats, so "05/03/2024" and "2024-03-05" give
// the same day. An empty text or "31/02/2024" fits neither and gives an invalid date, which
// Execute turns into an error.
QDate TAutoThreadBloqueioAutomatico::LeDataBloqueio(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const char *formato : {"dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(formato));
        if (d.isValid())
            return d;
    }
    return {};
}

// The tree is a flat list in which each header is followed by its items and counts them in Count.
// With resource A of system 0 and B of system 2, the result is FOLHA (2), A, B, FISCAL (1), A,
// CONTÁBIL (1), A.
void TAutoThreadBloqueioAutomatico::MontaArvoreBloqueio(Connection &c, TDadosBloqueio &dados)
{
    struct Recurso {
        int codigo;
        int sistema;
        QString nome;
        QString descricao;
    };
    std::vector<Recurso> recursos;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODBLQ, BDCODSIS, BDRECURSO, BDDESCRICAO FROM TBLOQLAN "
                                               "WHERE BDCODSIS IN (0, 2, 3, 4) ORDER BY BDCODSIS, BDCODBLQ"));
    while (q.next())
        recursos.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(),
                            q.value(3).toString().trimmed()});
    q.finish();

    dados.Clear();
    for (const SistemaBloqueado &s : kBloqAutoTarefa_Sistemas) {
        // Taken before anything is added, this is the index the header gets if the system turns
        // out to have a resource.
        const int raiz = dados.Count();
        bool temRecurso = false;
        for (const Recurso &r : recursos) {
            if (r.sistema != s.codigo && r.sistema != 0)
                continue;
            // The header waits for the first matching resource, so a system with none leaves no
            // empty header behind.
            if (!temRecurso) {
                dados.AddDados(QString::fromUtf8(s.titulo), 0, true, true);
                temRecurso = true;
            }
            TDadoBloqueio &item = dados.AddDados(r.descricao.isEmpty() ? r.nome : r.descricao, 0, true, true);
            // A shared resource keeps system 0 here even when it is listed under FOLHA, so its
            // copies under the three systems carry the same identity.
            item.DadoMenu = TMenuBloqLan{r.nome, r.nome, r.sistema, r.codigo};
            ++dados[raiz].Count;
        }
    }
}

// Builds the same flat layout, with groups as headers and users as items. A user who belongs to
// two groups comes back in two rows and is listed under both.
void TAutoThreadBloqueioAutomatico::getBloqueados(Connection &c, TDadosBloqueio &dados)
{
    dados.Clear();
    // Every user but user 1, also one in no group: a lock that names users
    // lets through whoever it does not name.
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT COALESCE(TGRP.BDCODGRUPO, 0), TGRP.BDNOMGRUPO, TUSU.BDCODUSU, TUSU.BDNOMUSU "
                          "FROM TUSUARIO TUSU "
                          "LEFT JOIN TGRUPOUSUARIO_USUARIO TGU ON TGU.BDCODUSU = TUSU.BDCODUSU "
                          "LEFT JOIN TGRUPOUSUARIO TGRP ON TGRP.BDCODGRUPO = TGU.BDCODGRUPO "
                          "WHERE TUSU.BDCODUSU <> 1 "
                          "ORDER BY COALESCE(TGRP.BDCODGRUPO, 0), TUSU.BDCODUSU"));
    // Group 0 already means "no group", so the start value has to be something else for a first
    // row of group 0 to open its header.
    int grupoAtual = -1;
    int itemGrupo = -1;
    while (q.next()) {
        const int grupo = q.value(0).toInt();
        // One comparison with the previous row is enough because the query sorts by group. Without
        // that order a group could get several headers.
        if (grupo != grupoAtual) {
            grupoAtual = grupo;
            itemGrupo = dados.Count();
            const QString nome = grupo == 0 ? QStringLiteral("Sem grupo") : q.value(1).toString();
            TDadoBloqueio &g = dados.AddDados(bloqAutoTarefa_CodigoENome(grupo, nome), 0, true, true);
            // User 0 marks the entry as the group itself; the items below carry both codes.
            g.DadoUser = TUserBloqLan{grupo, 0};
        }
        const int usuario = q.value(2).toInt();
        TDadoBloqueio &u = dados.AddDados(bloqAutoTarefa_CodigoENome(usuario, q.value(3).toString()), 0, true, true);
        u.DadoUser = TUserBloqLan{grupo, usuario};
        ++dados[itemGrupo].Count;
    }
}

void TAutoThreadBloqueioAutomatico::Execute()
{
    TAutoThreadServidorPadrao::Execute();
    // Cleared first, so that a run that fails or finds an existing lock does not show the code of
    // an earlier run.
    FCodigoBloqueio = 0;
    Connection *c = conexao();
    if (!c)
        throw TErroException(QStringLiteral("Não há conexão com o banco de dados para a tarefa."));

    bool ok = false;
    int empresa = GetParametro(QStringLiteral("cod_empresa")).trimmed().toInt(&ok);
    if (!ok)
        empresa = 0;
    // A text such as "12x" has become 0 by now, and a code of 0 or less is refused without asking
    // the database.
    if (empresa <= 0
        || !Sql::scalar(*c, QStringLiteral("SELECT 1 FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}).isValid())
        throw TErroException(QStringLiteral("O parâmetro cod_empresa (\"%1\") não é uma empresa válida.")
                                 .arg(GetParametro(QStringLiteral("cod_empresa")).trimmed()));
    const QDate data = LeDataBloqueio(GetParametro(QStringLiteral("data_bloq")));
    if (!data.isValid())
        throw TErroException(QStringLiteral("O parâmetro data_bloq (\"%1\") não é uma data válida.")
                                 .arg(GetParametro(QStringLiteral("data_bloq")).trimmed()));
    // The whole month of the date, whatever its day.
    const QDate inicio(data.year(), data.month(), 1);
    // For 15/02/2024 the range is 01/02/2024 to 29/02/2024, leap years included.
    const QDate fim(data.year(), data.month(), data.daysInMonth());
    GravarLogGluvo(this, QStringLiteral("Bloqueio automático da empresa %1 de %2 a %3.")
                             .arg(empresa)
                             .arg(formatDMY(inicio), formatDMY(fim)));

    Transaction tx(*c);
    // The company must be held before the check below. Otherwise two runs could both find the
    // month free and both lock it.
    TBloqLanMGR::TravaEmpresa(*c, empresa);
    if (TBloqLanMGR::BloqueioNoPeriodo(*c, empresa, inicio, fim)) {
        const QString mensagem = MensagemJaBloqueado(inicio);
        TLogEvent log(TAcaoLog::Processo, bloqAutoTarefa_Tabela(), empresa);
        log.setNomeTela(QStringLiteral("TAutoThreadBloqueioAutomatico - Thread de bloqueio automático"));
        log.Add(mensagem);
        log.Gravar(*c);
        // This path makes no lock but still has to commit, since the audit record was written in
        // this transaction. FCodigoBloqueio stays 0.
        tx.commit();
        GravarLogGluvo(this, mensagem);
        return;
    }
    TDadosBloqueio menus;
    TDadosBloqueio usuarios;
    MontaArvoreBloqueio(*c, menus);
    getBloqueados(*c, usuarios);
    int codigo = 0;
    try {
        TBloqLanMGR::ProcessoBloquear(*c, empresa, inicio, fim, menus, usuarios, codigo,
                                      QStringLiteral("Bloqueio automático"));
    } catch (const std::invalid_argument &e) {
        // A refusal by the lock manager becomes the task's own kind of error, and leaves before
        // the commit below.
        throw TErroException(QString::fromUtf8(e.what()));
    }
    tx.commit();
    // Set after the commit, so a code other than 0 stands for a lock that is stored.
    FCodigoBloqueio = codigo;
    GravarLogGluvo(this, QStringLiteral("Bloqueio %1 realizado.").arg(codigo));
}

void uAutoThreadBloqueioAutomatico_Initialization()
{
    // The name must be the same text that the finalization unregisters.
    RegisterClass<TAutoThreadBloqueioAutomatico>(QStringLiteral("TAutoThreadBloqueioAutomatico"), ClassKind::Task);
}

void uAutoThreadBloqueioAutomatico_Finalization() { UnRegisterClass(QStringLiteral("TAutoThreadBloqueioAutomatico")); }

} // namespace zorv
