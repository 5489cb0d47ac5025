/*
 * Builds a ready-made migration case for the sample database: three semicolon-separated files such
 * as another accounting system would export, and the rows that describe, map and use them. The
 * source registers are derived from the sample's own chart and cost centres by shifting codes and
 * rewriting classifications, and each in-memory list feeds both a file and its mapping rows, so
 * the two agree. Order matters because later rows store earlier keys: layout, preparation, mapping
 * rows, and last the definition that joins both preparations to the spreadsheet. The keys and
 * counts go back in the returned struct.
 */
#include "platform/accounting/DemoMigracao.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoEncerramento.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/migracao/ClassificacaoSemZeros.h"
#include "platform/rtl/Excecao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringList>

namespace zorv::demoMigracao {

namespace {

// "1.1.1.01.001" as the other system writes it: every segment with one
// more leading zero ("01.01.01.001.0001").
QString demoMigracaoClassificacaoOrigem(const QString &classificacao)
{
    // Working segment by segment keeps the number of levels, so a parent's rewritten
    // classification is still the prefix of its children's: "1.1" gives "01.01" and "1.1.01" gives
    // "01.01.001".
    QStringList partes = classificacao.split(QLatin1Char('.'));
    for (QString &p : partes)
        p.prepend(QLatin1Char('0'));
    return partes.join(QLatin1Char('.'));
}

void demoMigracaoGravaArquivo(const QString &caminho, const QStringList &linhas)
{
    // Written whole or not at all: a reader never sees half a file.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw EZorvanta(QStringLiteral("Não foi possível gravar o arquivo de demonstração %1.").arg(caminho));
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    // The result of write is not tested above because QSaveFile remembers a write error and makes
    // commit return false. Until commit succeeds, a file already at that path keeps its old
    // content.
    if (!f.commit())
        throw EZorvanta(QStringLiteral("Não foi possível gravar o arquivo de demonstração %1.").arg(caminho));
}

// Scans the sample chart for an exact classification and returns the sample's own code, without
// the source system's offset. A missing account throws, so a change to the chart stops the
// creation instead of putting a meaningless code in the spreadsheet.
int demoMigracaoConta(const QString &classificacao)
{
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.classification == classificacao)
            return a.code;
    throw EDatabase(QStringLiteral("A conta %1 não existe no plano da demonstração.").arg(classificacao));
}

// Formats cents the Brazilian way using integers only, so no rounding occurs. For 1850000 the
// whole part is "18500", a dot goes in at position 2 and the result is "18.500,00"; 45678 has
// three whole digits, gets no dot and gives "456,78". The amount must not be negative, as the sign
// would also turn up in the remainder.
QString demoMigracaoValor(qint64 centavos)
{
    QString inteiro = QString::number(centavos / 100);
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return inteiro + QLatin1Char(',') + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// Writes one layout row plus one row per field, and returns the new layout's key. The table names
// are placed in the SQL text because a placeholder cannot stand for an identifier, so they must be
// literals of this code; the values are bound.
int demoMigracaoLayout(Connection &c, const QString &tabela, const QString &tabelaColunas, const QString &modelo,
                       const QString &arquivo, const QStringList &campos)
{
    const int codigo = int(KeyService::reserve(c, 0, tabela));
    Sql::exec(c,
              QStringLiteral("INSERT INTO %1 (BDCODGERADOR, BDMODELO, BDLINHA_INICIAL, BDDESCARTAR_LINHAS, BDARQUIVO) "
                             "VALUES (?, ?, 2, 0, ?)")
                  .arg(tabela),
              {codigo, modelo, arquivo});
    Sql::Statement col(c, QStringLiteral("INSERT INTO %1 (BDCODGERADOR, BDCAMPO, BDCOLUNA) VALUES (?, ?, ?)").arg(tabelaColunas));
    // A field's place in campos is its column in the file, counted from 1. The list must therefore
    // follow the order of the file's heading: moving a column in one means moving it in the other.
    for (int i = 0; i < campos.size(); ++i)
        col.exec({codigo, campos.at(i), i + 1});
    return codigo;
}

} // namespace

// An in-memory SQLite database and one with an empty path have no folder of their own, so they
// take the temporary folder just like a server database. This only works out the path; cria makes
// the folder.
QString PastaArquivos(Connection &c)
{
    if (c.kind() == DatabaseKind::SQLite && c.url() != QLatin1String(":memory:") && !c.url().isEmpty())
        return QFileInfo(c.url()).absoluteDir().filePath(QString::fromLatin1(kPasta));
    // One folder per process: several sample databases built at once (other
    // users, other processes) would otherwise rewrite each other's files
    // while one of them reads them.
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("zorvanta_demo_%1_").arg(QCoreApplication::applicationPid()) + QString::fromLatin1(kPasta));
}

DemoMigracaoCriada cria(Connection &c, const QString &pasta, int lastMonth)
{
    DemoMigracaoCriada out;
    // Made absolute because the file paths built from it are stored in the layouts, the
    // preparations and the definition, and must not depend on the working directory of whoever
    // opens them later.
    out.pasta = QDir(pasta).absolutePath();
    // mkpath also succeeds when the folder already exists, so a repeated creation reuses it and
    // replaces the three files. The files are not part of the database transaction: a rollback
    // removes the rows but leaves them on disk.
    if (!QDir().mkpath(out.pasta))
        throw EZorvanta(QStringLiteral("Não foi possível criar a pasta de demonstração %1.").arg(out.pasta));
    const QDir dir(out.pasta);
    const QString arqPlano = dir.filePath(QString::fromLatin1(kArquivoPlano));
    const QString arqCentros = dir.filePath(QString::fromLatin1(kArquivoCentros));
    const QString arqLanc = dir.filePath(QString::fromLatin1(kArquivoLancamentos));

    // --- the other system's chart and its layout -------------------------------------
    QStringList plano{QStringLiteral("Código;Classificação;Nome da conta;Apelido;Tipo;Relatório;Grupo")};
    // One source account, kept in memory because both the file line and the mapping row are made
    // from it. destino is the sample chart's code for the same account.
    struct ContaOrigem {
        int codigo;
        QString classificacao;
        QString nome;
        int tipo;
        int grupo;
        int destino;   // 0: none
    };
    std::vector<ContaOrigem> contas;
    // The link needs no search: the account's own code is kept as destino while the shifted one
    // becomes the source code, so sample account 25 would appear as 1025 and map back to 25.
    for (const DemoAccount &a : DemoDatabase::chart())
        contas.push_back({kDeslocamentoConta + a.code, demoMigracaoClassificacaoOrigem(a.classification), a.name, a.kind,
                          a.group, a.code});
    // The two accounts added by hand carry destino 0, which later becomes a null target in their
    // mapping rows.
    contas.push_back({kContaCaixaAntigo, QStringLiteral("01.01.01.01.099"), QStringLiteral("Caixa da loja antiga"), 1, 0, 0});
    contas.push_back({kContaSemVinculo, QStringLiteral("09.01"), QStringLiteral("Contas a regularizar"), 1, 5, 0});
    for (const ContaOrigem &o : contas)
        plano << QStringLiteral("%1;%2;%3;%4;%5;1;%6")
                     .arg(o.codigo)
                     .arg(o.classificacao, o.nome, o.nome.left(30).toUpper())
                     .arg(o.tipo)
                     .arg(o.grupo);
    demoMigracaoGravaArquivo(arqPlano, plano);
    // Counts the two unlinked accounts as well, so it is the size of the sample chart plus 2.
    out.contasOrigem = int(contas.size());
    out.layoutPlano = demoMigracaoLayout(
        c, QStringLiteral("ZORV_GERADOR_PLANO_CONTAS"), QStringLiteral("ZORV_GERADOR_COLUNAS_PLANO_CONTAS"),
        QStringLiteral("Plano de contas do sistema anterior"), arqPlano,
        {QStringLiteral("Código"), QStringLiteral("Classificação"), QStringLiteral("Nome da conta"),
         QStringLiteral("Apelido"), QStringLiteral("Tipo"), QStringLiteral("Relatório"), QStringLiteral("Grupo")});

    // --- the preparation of the sample chart, linked by classification ----------------
    out.preparacaoPlano = int(KeyService::reserve(c, DemoDatabase::kChart, QStringLiteral("ZORV_INT_PREPARACAO_PLANO_CONTAS")));
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_INT_PREPARACAO_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, BDDESCRICAO, "
                             "BDSISTEMA, BDCODGERADOR, BDARQUIVOGER) VALUES (?, ?, ?, 1, ?, ?)"),
              {DemoDatabase::kChart, out.preparacaoPlano, QStringLiteral("Plano do sistema anterior"), out.layoutPlano,
               arqPlano});
    // The constant 1 for BDRELCTADE repeats the 1 written in the "Relatório" column of the file.
    // The short name is likewise cut to 30 characters and upper-cased in both places; change them
    // together, or the rows will no longer match the file they claim to come from.
    Sql::Statement depara(
        c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, BDCODTPLADE, BDCTALONDE, "
                          "BDNOMCTADE, BDAPECTADE, BDTIPCTADE, BDRELCTADE, BDGRUPOCTADE, BDCTALONNIVEL1, BDCODTPLAPARA) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"));
    for (const ContaOrigem &o : contas) {
        // A destino of 0 is bound as null rather than as the number, so an unlinked account does
        // not point to an account with code 0.
        depara.exec({DemoDatabase::kChart, out.preparacaoPlano, o.codigo, o.classificacao, o.nome, o.nome.left(30).toUpper(),
                     o.tipo, o.grupo, ClassificacaoSemZeros(o.classificacao),
                     o.destino ? QVariant(o.destino) : QVariant()});
    }

    // --- the other system's cost centres ------------------------------------------------
    QStringList centros{QStringLiteral("Código;Classificação;Nome da conta;Apelido;Tipo;Tipo de CC")};
    struct CentroOrigem {
        int codigo;
        QString classificacao;
        QString nome;
        int tipo;
        int destino;
        QString semZeros;
    };
    std::vector<CentroOrigem> ccs;
    {
        // The centres are read back from the database, so their rows must already be written when
        // cria runs. With none found, the file holds only its heading and no mapping row is
        // created.
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTPCC, BDCTALON, BDNOMCTA, BDTIPCTA FROM CENTROS_TPCC "
                                                   "WHERE BDCODCENTRO = ? ORDER BY BDCTALON"),
                                 {DemoDatabase::kCostCentrePlan});
        while (q.next()) {
            const QString cls = q.value(1).toString();
            QStringList partes = cls.split(QLatin1Char('.'));
            // Unlike the accounts, each segment is parsed as a number and padded to three digits,
            // so "1.02" becomes "001.002" whatever its original width. Segments must be numeric:
            // toInt turns other text into 0.
            for (QString &p : partes)
                p = QStringLiteral("%1").arg(p.toInt(), 3, 10, QLatin1Char('0'));
            const QString origem = partes.join(QLatin1Char('.'));
            // Every centre keeps its own key as destino, so centre 2 is written as 502 and maps
            // back to 2. No centre is left unlinked, which is why the insert further down needs no
            // null case.
            ccs.push_back({kDeslocamentoCentro + q.value(0).toInt(), origem, q.value(2).toString(), q.value(3).toInt(),
                           q.value(0).toInt(), ClassificacaoSemZeros(origem)});
        }
    }
    for (const CentroOrigem &o : ccs)
        centros << QStringLiteral("%1;%2;%3;%4;%5;0")
                       .arg(o.codigo)
                       .arg(o.classificacao, o.nome, o.nome.left(30).toUpper())
                       .arg(o.tipo);
    demoMigracaoGravaArquivo(arqCentros, centros);
    out.centrosOrigem = int(ccs.size());
    out.layoutCentro = demoMigracaoLayout(
        c, QStringLiteral("ZORV_GERADOR_CENTRO_CUSTO"), QStringLiteral("ZORV_GERADOR_COLUNAS_CENTRO_CUSTO"),
        QStringLiteral("Centros de custo do sistema anterior"), arqCentros,
        {QStringLiteral("Código"), QStringLiteral("Classificação"), QStringLiteral("Nome da conta"),
         QStringLiteral("Apelido"), QStringLiteral("Tipo"), QStringLiteral("Tipo de CC")});
    out.preparacaoCentro =
        int(KeyService::reserve(c, DemoDatabase::kCostCentrePlan, QStringLiteral("ZORV_INT_PREPARACAO_CENTRO_CUSTO")));
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_INT_PREPARACAO_CENTRO_CUSTO (BDCODCENTRO, BDCODPREP, BDDESCRICAO, "
                             "BDSISTEMA, BDCODGERADOR, BDARQUIVOGER) VALUES (?, ?, ?, 1, ?, ?)"),
              {DemoDatabase::kCostCentrePlan, out.preparacaoCentro, QStringLiteral("Centros do sistema anterior"),
               out.layoutCentro, arqCentros});
    Sql::Statement deparaCC(
        c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_CENTRO_CUSTO (BDCODCENTRO, BDCODPREP, BDCODTPCC_DE, BDCTALON_DE, "
                          "BDNOMCTA_DE, BDAPECTA_DE, BDTIPCTA_DE, BDTIPCC_DE, BDCTALONNIVEL1, BDCODTPCC_PARA) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"));
    for (const CentroOrigem &o : ccs)
        deparaCC.exec({DemoDatabase::kCostCentrePlan, out.preparacaoCentro, o.codigo, o.classificacao, o.nome,
                       o.nome.left(30).toUpper(), o.tipo, o.semZeros, o.destino});

    // --- the entries spreadsheet and its layout --------------------------------------
    const int primeiroMes = lastMonth ? lastMonth : (QDate::currentDate().year() * 100 + QDate::currentDate().month());
    // Despite its name, primeiroMes holds the sample's last month, or the current month when
    // lastMonth is 0. Counting back 11 months gives the first of the twelve: 202412 leads to 1
    // January 2024.
    QDate inicioAno(primeiroMes / 100, primeiroMes % 100, 1);
    inicioAno = inicioAno.addMonths(-11);   // the first month of the sample year
    // The migrated books end just before the sample year begins, so they do not overlap it. With a
    // year starting in January 2024 this is 1 October 2023, and the entries fall in October,
    // November and December.
    const QDate migrarDe = inicioAno.addMonths(-3);
    // The spreadsheet must carry the source system's codes, hence the offset on each account.
    // Sample codes written here would not be found among the source codes of the mapping rows.
    const int caixa = kDeslocamentoConta + demoMigracaoConta(QStringLiteral("1.1.1.01.001"));
    const int banco = kDeslocamentoConta + demoMigracaoConta(QStringLiteral("1.1.1.02.001"));
    const int receita = kDeslocamentoConta + demoMigracaoConta(QStringLiteral("3.1.1.03.001"));
    const int despesa = kDeslocamentoConta + demoMigracaoConta(QStringLiteral("4.2.2.02.003"));
    QStringList planilha{QStringLiteral("Data;Débito;Crédito;Valor;Histórico;Complemento;Documento")};
    // Appends one entry in the column order of the heading, which is also the order of the layout
    // inserted below. Amounts come in as cents, and dates are written as day/month/year.
    auto linha = [&](const QDate &d, int deb, int cred, qint64 centavos, int hist, const QString &compl_, const QString &doc) {
        planilha << QStringLiteral("%1;%2;%3;%4;%5;%6;%7")
                        .arg(d.toString(QStringLiteral("dd/MM/yyyy")))
                        .arg(deb)
                        .arg(cred)
                        .arg(demoMigracaoValor(centavos))
                        .arg(hist)
                        .arg(compl_, doc);
    };
    // mes is the first of the month, so adding 4, 9 and 19 days gives the 5th, 10th and 20th. The
    // amounts grow monthly so the months can be told apart: sales run 18.500,00, 18.625,00 and
    // 18.750,00, and the expense 3.200,00, 3.240,00 and 3.280,00.
    for (int m = 0; m < 3; ++m) {
        const QDate mes = migrarDe.addMonths(m);
        linha(mes.addDays(4), banco, receita, 1850000 + m * 12500, 2, QStringLiteral("Vendas do mês"),
              QStringLiteral("NF %1").arg(500 + m));
        linha(mes.addDays(9), despesa, banco, 320000 + m * 4000, 4, QStringLiteral("Consultoria"),
              QStringLiteral("REC %1").arg(70 + m));
        linha(mes.addDays(19), caixa, banco, 150000, 2, QStringLiteral("Suprimento de caixa"), QString());
    }
    // A line of an account the other system has and this chart does not.
    linha(migrarDe.addMonths(2).addDays(24), kContaSemVinculo, banco, 45678, 2, QStringLiteral("Acerto antigo"),
          QString());
    // The heading is taken off the count: three months of three entries plus the unlinked one make
    // 10.
    out.lancamentos = int(planilha.size()) - 1;
    demoMigracaoGravaArquivo(arqLanc, planilha);

    // This layout works the other way round from the register ones: a single row whose columns BDA
    // to BDG say which field each spreadsheet column holds. Its key is the constant
    // kLayoutPlanilha, which the definition below uses again.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDLINHA_INICIAL, "
                             "BDDESCARTAR_LINHAS, BDA, BDB, BDC, BDD, BDE, BDF, BDG) VALUES (?, ?, 2, 0, ?, ?, ?, ?, ?, ?, ?)"),
              {kLayoutPlanilha, QStringLiteral("Lançamentos do sistema anterior"), int(opData), int(opDebito),
               int(opCredito), int(opValor), int(opHistorico), int(opComplemento), int(opDocumento)});

    // --- the definition, not run -----------------------------------------------------
    const int planoOnline = demoEncerramento::kPlanoOnline;
    out.definicao = int(KeyService::reserve(c, planoOnline, QStringLiteral("ZORV_TMIGRACAO_LANCAMENTOS")));
    // The definition brings together what was made above: the start date, both preparations, the
    // spreadsheet layout and the file's path. It has to come after them because it stores their
    // keys.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_TMIGRACAO_LANCAMENTOS (BDCODPLANOONLINE, BDCODIGO, BDDESCRICAO, BDTIPO, "
                             "BDMIGRARDE, BDDEPARA_PLANCONTAS, BDUTILIZARCC, BDCODCENTRO, BDDEPARA_CC, BDCODGERADOR, "
                             "BDARQUIVO, BDIMPDIFERENCA, BDCOMPRARLANC, BDLANC_SEM_CC_NEXIL) "
                             "VALUES (?, ?, ?, 1, ?, ?, 'TRUE', ?, ?, ?, ?, 'FALSE', 'TRUE', 'FALSE')"),
              {planoOnline, out.definicao, QStringLiteral("Livros do sistema anterior"), migrarDe, out.preparacaoPlano,
               DemoDatabase::kCostCentrePlan, out.preparacaoCentro, kLayoutPlanilha, arqLanc});
    Sql::Statement emp(c, QStringLiteral("INSERT INTO ZORV_TMIGRACAO_EMPRESAS (BDCODPLANOONLINE, BDCODIGO, BDCODEMP) "
                                         "VALUES (?, ?, ?)"));
    emp.exec({planoOnline, out.definicao, kEmpresaMatriz});
    emp.exec({planoOnline, out.definicao, kEmpresaSegunda});
    return out;
}

} // namespace zorv::demoMigracao
