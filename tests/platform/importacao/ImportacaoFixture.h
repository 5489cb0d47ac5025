#pragma once
// A small company for the import worker's tests: head office 1 with
// branches 2 (selectable) and 3, a chart with synthetic, analytic,
// participant and income-statement accounts, histories, cost centres and
// participants whose documents, aliases and codes collide on purpose, and a
// reader that hands out records built by the test.

#include "platform/importacao/ImportacaoResolucao.h"
#include "platform/importacao/RevisaoLancamentos.h"
#include "platform/importacao/TImportacaoLancamentoContabilTxtMgr.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/services/TInconsistencias_QZM.h"

#include "tests/support/TestDatabase.h"

#include <QObject>

#include <memory>
#include <vector>

namespace zorv::test {

// Hands out the records given; a record whose line is -1 raises the fault
// given instead (the reader found a broken line).
class LeitorRegistrosTeste : public ILeitorRegistros {
public:
    explicit LeitorRegistrosTeste(std::vector<RegistroImportado> registros, QString falha = QString())
        : m_registros(std::move(registros)), m_falha(std::move(falha))
    {
    }
    std::optional<RegistroImportado> Proximo() override
    {
        if (m_pos >= m_registros.size())
            return std::nullopt;
        RegistroImportado r = m_registros[m_pos++];
        if (r.linha == -1)
            throw EImportacao(m_falha, qint64(m_pos));
        return r;
    }
    qint64 LinhasLidas() const override { return qint64(m_pos); }

private:
    std::vector<RegistroImportado> m_registros;
    QString m_falha;
    size_t m_pos = 0;
};

// Accounts of the chart (plan 1).
enum : int {
    kImpAtivo = 10,      // 1.1       synthetic
    kImpCaixa = 11,      // 1.1.01    CAIXA
    kImpClientes = 12,   // 1.1.02    CLIENTES, takes participants
    kImpReceita = 20,    // 3.1.01    RECEITA, income statement
    kImpDespesa = 21,    // 4.1.01    DESPESA, income statement, takes participants
};

class ImportacaoTest : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano')"));
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, 'Centros')"));
        const char *empresas[][4] = {{"1", "Matriz", "11.111.111/0001-91", nullptr},
                                     {"2", "Filial Sul", "11.111.111/0002-72", "1"},
                                     {"3", "Filial Norte", "11.111.111/0003-53", "1"},
                                     {"4", "Outra", "22.222.222/0001-30", nullptr}};
        for (const auto &e : empresas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCNPJEMP, BDCODMATRIZ, BDCODPLAPADRAO, "
                                     "BDCODHIST, BDCODCENTRO, BDCODPLANOONLINE) VALUES (?, ?, ?, ?, 1, 1, 1, 7)"),
                      {QString::fromLatin1(e[0]).toInt(), QString::fromUtf8(e[1]), QString::fromLatin1(e[2]),
                       e[3] ? QVariant(QString::fromLatin1(e[3]).toInt()) : QVariant()});
        const struct {
            int codigo;
            const char *classificacao, *apelido;
            int tipo, relatorio, participante;
        } contas[] = {{kImpAtivo, "1.1", "ATIVO", 0, 0, 0},
                      {kImpCaixa, "1.1.01", "Caixa", 1, 0, 0},
                      {kImpClientes, "1.1.02", "CLIENTES", 1, 0, 1},
                      {kImpReceita, "3.1.01", "RECEITA", 1, 1, 0},
                      {kImpDespesa, "4.1.01", "DESPESA", 1, 1, 2}};
        for (const auto &ct : contas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                     "BDTIPCTA, BDRELCTA, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
                      {ct.codigo, QString::fromLatin1(ct.classificacao), QString::fromLatin1(ct.apelido),
                       QString::fromLatin1(ct.apelido), ct.tipo, ct.relatorio, ct.participante});
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (1, 1, 'Venda'), "
                                    "(1, 2, 'Recebimento da nota *DC* *')"));
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA, BDNIVEL) "
                                    "VALUES (1, 1, '1', 'Geral', 0, 1), (1, 5, '1.01', 'Vendas', 1, 2), "
                                    "(1, 6, '1.02', 'Obras', 1, 2)"));
        // Participant 8's alias is participant 1's CNPJ in digits, and
        // participant 7's alias is participant 2's code: the sequence decides.
        const struct {
            int codigo;
            const char *apelido, *documento;
        } terceiros[] = {{1, "ALFA", "11.222.333/0001-81"},
                         {2, "BETA", "123.456.789-09"},
                         {7, "2", nullptr},
                         {8, "11222333000181", nullptr}};
        for (const auto &t : terceiros)
            Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER) VALUES (?, ?, ?, ?)"),
                      {t.codigo, QString::fromLatin1(t.apelido), QString::fromLatin1(t.apelido),
                       t.documento ? QVariant(QString::fromLatin1(t.documento)) : QVariant()});
    }

    // One entry line: date, debit, credit, value.
    static RegistroImportado registro(qint64 linha, const char *data, const char *debito, const char *credito,
                                      const char *valor)
    {
        RegistroImportado r;
        r.linha = linha;
        r.data = QString::fromUtf8(data);
        r.debito = QString::fromUtf8(debito);
        r.credito = QString::fromUtf8(credito);
        r.valor = QString::fromUtf8(valor);
        return r;
    }

    struct Resolvido {
        ResultadoResolucao resultado;
        ClientDataSet *lancamentos = nullptr;
        ClientDataSet *rateios = nullptr;
        QStringList erros() const
        {
            QStringList l;
            for (const auto &a : resultado.achados)
                if (a.tipo == 0)
                    l << a.texto;
            return l;
        }
    };

    // Resolves the records as the worker does for company 1.
    Resolvido resolve(std::vector<RegistroImportado> registros, ParametrosResolucao p = {},
                      TITrataMigracao trata = nullptr)
    {
        if (p.empresa == 0)
            p.empresa = 1;
        Resolvido r;
        r.lancamentos = CriaLancamentosRevisao(&m_dono);
        r.rateios = CriaRateiosRevisao(&m_dono);
        TResolucaoImportacao res(conn(), p, *r.lancamentos, *r.rateios);
        LeitorRegistrosTeste leitor(std::move(registros));
        r.resultado = res.Executa(leitor, trata);
        r.lancamentos->First();
        return r;
    }

    // The message the resolution of the records stops with ("" when none).
    QString falha(std::vector<RegistroImportado> registros, ParametrosResolucao p = {})
    {
        try {
            resolve(std::move(registros), p);
        } catch (const EImportacao &e) {
            return e.message();
        }
        return QString();
    }

    QObject m_dono;
};

} // namespace zorv::test
