/*
 * Groups the entries of a period that have no transaction yet, numbers each group and records the
 * run as one row of ZORV_EMPRESAS_TVINCTRANSACAO. GerarTransacoes may first reset earlier
 * transactions, then collects the groups in memory, and finally reserves the numbers and stamps
 * the entries, all in one transaction. GetNovaChaveVinc supplies the run's key, which is also
 * written on each stamped entry. Select_Consulta lists the runs, and GetLancamentoSemTransacao
 * tells whether a period still has entries to group.
 */
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/rtl/ListaInteiros.h"

#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/services/LancadorTelas.h"

#include <QDateTime>

#include <map>
#include <tuple>
#include <vector>

namespace zorv {

namespace {

// The stored codes of the generated entry types, for an "IN (…)" list.
QList<int> codigosOnline()
{
    // GerarTransacoes uses these codes twice: to leave such entries out of the reset, and to spare
    // a whole transaction that contains one.
    QList<int> out;
    for (const TTipoLancamento &t : TTiposLancamentos::Tipos())
        if (TLancamentoMGR::EhTipoOnline(t.codigo))
            out << t.codigo;
    return out;
}

// Company and key together locate the entry again for the final UPDATE.
struct Entrada {
    int empresa = 0;
    qint64 chave = 0;
};

// The entries that will share one transaction number. The two totals are compared at the end to
// decide whether the transaction is closed.
struct Grupo {
    std::vector<Entrada> lancamentos;
    Currency debito;
    Currency credito;
};

// One text serves as the table name and as the name of the key counter, so changing it would also
// move the numbering to another counter.
const QString &tipoChaveVinculo()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TVINCTRANSACAO");
    return t;
}

} // namespace

const QString &TZORV_EMPRESAS_TVINCTRANSACAOMGR::Tabela() { return tipoChaveVinculo(); }

TZORV_EMPRESAS_TVINCTRANSACAOMGR::TZORV_EMPRESAS_TVINCTRANSACAOMGR(QObject *owner, const QString &dataModuleName,
                                                                   const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_EMPRESAS_TVINCTRANSACAOMGR *TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    const QString ds = QStringLiteral("tbZORV_EMPRESAS_TVINCTRANSACAO");
    return new TZORV_EMPRESAS_TVINCTRANSACAOMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

// Reserves n keys in a row and returns the first. The counter is first raised above the largest
// stored key, so rows numbered without it cannot collide: with MAX 40 and a counter at or below
// 40, n = 3 gives 41, 42 and 43. GerarTransacoes calls this with its own Transaction open, so the
// one here is then nested.
qint64 TZORV_EMPRESAS_TVINCTRANSACAOMGR::GetNovaChaveVinc(int n)
{
    Connection &c = GetConnection();
    Transaction tx(c);
    const qint64 maior = Sql::scalar(c, QStringLiteral("SELECT MAX(BDCHAVEVINC) FROM ZORV_EMPRESAS_TVINCTRANSACAO")).toLongLong();
    if (maior > 0)
        KeyService::ensureAbove(c, 0, tipoChaveVinculo(), maior);
    const qint64 primeira = KeyService::reserve(c, 0, tipoChaveVinculo(), n);
    tx.commit();
    return primeira;
}

// Returns the number of transactions formed. With tipoVinculo 1 it only opens the consultation
// screen and returns 0; refazer, consolidar and semMensagem then have no effect.
int TZORV_EMPRESAS_TVINCTRANSACAOMGR::GerarTransacoes(QObject *owner, int empresa, const QDate &dataInicial,
                                                      const QDate &dataFinal, int tipoVinculo, bool refazer,
                                                      bool semMensagem, bool consolidar, QObject *filiais,
                                                      int reservado)
{
    Q_UNUSED(reservado);
    if (empresa <= 0 || !TEmpresasMGR::fExisteEmpresa(this, empresa))
        throw ELancamento(QStringLiteral("Empresa não informada para gerar as transações Sped."));
    if (!dataInicial.isValid() || !dataFinal.isValid() || dataInicial > dataFinal)
        throw ELancamento(QStringLiteral("Período inválido para gerar as transações Sped."));
    if (tipoVinculo == 1) {
        // The parameters are positional: company, start, end, an empty place, then the branches.
        // AddNil keeps the places, also when filiais is null.
        TListaObj params;
        params.AddNew<TInteger_Padrao_QZM>(empresa);
        params.AddNew<TDateTime_QZM>(dataInicial);
        params.AddNew<TDateTime_QZM>(dataFinal);
        params.AddNil();
        if (filiais)
            params.AddRef(filiais);
        else
            params.AddNil();
        AbreTelaPorNome(QStringLiteral("TfrConsultaVincTranTreeView"), owner, params);
        return 0;
    }

    Connection &c = GetConnection();
    const int matriz = TEmpresasMGR::GetCodigoMatriz(this, empresa);
    // The head office numbers the transactions of the whole group.
    const QList<int> grupo = TEmpresasMGR::GetListaEmpresaMatrizFilial(this, empresa);
    // The entries searched are those of the group or of the one company, whereas the test on
    // existing transactions below always covers the group, because they share its numbering.
    const QList<int> empresas = consolidar ? grupo : QList<int>{empresa};
    const QList<int> online = codigosOnline();
    const QVariant ini = Dialect::dateValue(dataInicial);
    const QVariant fim = Dialect::dateValue(dataFinal);

    Transaction tx(c);
    if (refazer) {
        // Only transactions wholly inside the period and free of generated
        // entries are formed again; the others stay as they are.
        QVariantList params = valores(empresas);
        // The order follows the placeholders in the text. The marker lists for the online codes
        // occur twice, so the codes are bound twice.
        params << ini << fim << valores(online) << valores(grupo) << ini << fim << valores(online);
        // For January, a transaction with entries on 30 January and 2 February keeps its number.
        // COALESCE matters because NULL NOT IN (...) is not true, so entries without a type would
        // never be reset. Entries reset here are picked up by the SELECT below.
        Sql::exec(c,
                  QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANSACAO = NULL, BDTRANFECHADA = NULL, BDCHAVEVINC = NULL "
                                 "WHERE BDCODEMP IN (%1) AND BDDATA BETWEEN ? AND ? AND BDTRANSACAO > 0 "
                                 "AND COALESCE(BDTIPOLAN, 0) NOT IN (%2) "
                                 "AND NOT EXISTS (SELECT 1 FROM ZORV_EMPRESAS_TLAN X WHERE X.BDCODEMP IN (%3) "
                                 "AND X.BDTRANSACAO = ZORV_EMPRESAS_TLAN.BDTRANSACAO "
                                 "AND (X.BDDATA < ? OR X.BDDATA > ? OR X.BDTIPOLAN IN (%2)))")
                      .arg(Sql::marcadores(empresas.size()), Sql::marcadores(online.size()), Sql::marcadores(grupo.size())),
                  params);
    }

    // Entries without a transaction, grouped.
    std::vector<Grupo> grupos;
    // Maps company, date, BDCONTABILIZACAO and BDDATAEXTEMPORANEO to an index in grupos. An index
    // stays valid when the vector grows, which a pointer would not.
    std::map<std::tuple<int, QDate, int, QDate>, std::size_t> porChave;
    {
        QVariantList params = valores(empresas);
        params << ini << fim;
        // The order decides the numbering: groups are created at their first entry, so their
        // numbers follow the dates.
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDCONTABILIZACAO, "
                                                "BDDATAEXTEMPORANEO FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP IN (%1) "
                                                "AND BDDATA BETWEEN ? AND ? AND (BDTRANSACAO IS NULL OR BDTRANSACAO = 0) "
                                                "ORDER BY BDDATA, BDCODEMP, BDCHAVE")
                                     .arg(Sql::marcadores(empresas.size())),
                                 params);
        while (q.next()) {
            const Entrada e{q.value(0).toInt(), q.value(1).toLongLong()};
            const bool deb = q.value(3).toInt() > 0;
            const bool cre = q.value(4).toInt() > 0;
            const Currency valor = Currency::fromRaw(q.value(5).toLongLong());
            // An entry with both accounts balances by itself and forms its own group. It is not
            // put in porChave, so no later entry can join it.
            if (deb && cre) {
                Grupo g;
                g.lancamentos.push_back(e);
                g.debito = g.credito = valor;
                grupos.push_back(std::move(g));
                continue;
            }
            // With consolidar the company is replaced by 0, so companies share groups. A debit of
            // 100 in company 1 and a credit of 100 in company 2, alike in the other three values,
            // then form one closed transaction; without it they form two open ones.
            const auto chave = std::make_tuple(consolidar ? 0 : e.empresa, Dialect::toDate(q.value(2)), q.value(6).toInt(),
                                               Dialect::toDate(q.value(7)));
            auto it = porChave.find(chave);
            if (it == porChave.end()) {
                // grupos.size() is the index the new group is about to take, so it must be read
                // before emplace_back.
                it = porChave.emplace(chave, grupos.size()).first;
                grupos.emplace_back();
            }
            Grupo &g = grupos[it->second];
            g.lancamentos.push_back(e);
            if (deb)
                g.debito += valor;
            if (cre)
                g.credito += valor;
        }
    }

    const int n = int(grupos.size());
    // With no groups, no key or number is used up and no run is recorded.
    if (n > 0) {
        const qint64 vinculo = GetNovaChaveVinc(1);
        // Takes n numbers in one block from the head office's numbering; group i gets primeira +
        // i, so 500 with n = 3 gives 500, 501 and 502.
        const qint64 primeira = TLancamentoMGR::GetTransacaoContabil(c, matriz, n);
        const QDateTime agora = QDateTime::currentDateTime();
        const int usuario = hostGlobals().WP_CODIGOUSUARIO;
        // BDCODEMP is the company asked for, even when entries of the whole group are stamped.
        // Without a user code, BDCODUSU is NULL.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TVINCTRANSACAO (BDCHAVEVINC, BDCODEMP, BDCODUSU, BDDATAINI, BDDATAFIM, "
                                 "BDDATAVINC, DBHORAVINC, BDTIPOVINC) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                  {vinculo, empresa, usuario > 0 ? QVariant(usuario) : QVariant(), ini, fim, Dialect::dateValue(agora.date()),
                   agora.time().toString(QStringLiteral("HH:mm:ss"))});
        Sql::Statement marca(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANSACAO = ?, BDTRANFECHADA = ?, BDCHAVEVINC = ? "
                                               "WHERE BDCODEMP = ? AND BDCHAVE = ?"));
        for (int i = 0; i < n; ++i) {
            const Grupo &g = grupos[std::size_t(i)];
            // Debit 100 against credits 60 and 40 is closed; against 60 and 30 it stays open, but
            // is numbered all the same.
            const QString fechada = Dialect::boolText(g.debito == g.credito);
            for (const Entrada &e : g.lancamentos)
                marca.exec({primeira + i, fechada, vinculo, e.empresa, e.chave});
        }
    }
    // Commits before the message, so the transaction is not held open while the dialog waits for
    // the user.
    tx.commit();
    if (!semMensagem)
        DlgInfOk(QStringLiteral("%1 transação(ões) Sped gerada(s).").arg(n));
    return n;
}

bool TZORV_EMPRESAS_TVINCTRANSACAOMGR::Select_Consulta(const QString &empresas)
{
    const QList<int> lista = TEmpresasMGR::ListaEmpresas(empresas);
    // The LEFT JOIN keeps runs recorded without a user. The highest key comes first.
    CommandText(QStringLiteral("SELECT V.*, U.BDNOMUSU FROM ZORV_EMPRESAS_TVINCTRANSACAO V "
                               "LEFT JOIN TUSUARIO U ON U.BDCODUSU = V.BDCODUSU WHERE V.BDCODEMP IN (%1) "
                               "ORDER BY V.BDCHAVEVINC DESC")
                    .arg(Sql::marcadores(lista.size())),
                eaNone, false, valores(lista));
    return !IsEmpty();
}

bool TZORV_EMPRESAS_TVINCTRANSACAOMGR::GetLancamentoSemTransacao(const QString &empresas, const QDate &dataInicial,
                                                                 const QDate &dataFinal)
{
    const QList<int> lista = TEmpresasMGR::ListaEmpresas(empresas);
    QVariantList params = valores(lista);
    params << Dialect::dateValue(dataInicial) << Dialect::dateValue(dataFinal);
    Connection &c = GetConnection();
    // Uses the same test for a missing transaction as GerarTransacoes, NULL or 0, with both end
    // dates included. One row is enough for the answer, hence the limit.
    return !Sql::scalar(c,
                        QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP IN (%1) AND BDDATA BETWEEN ? AND ? "
                                       "AND (BDTRANSACAO IS NULL OR BDTRANSACAO = 0)")
                                .arg(Sql::marcadores(lista.size())) +
                            Dialect(c.kind()).limit(1),
                        params)
                .isNull();
}

} // namespace zorv
