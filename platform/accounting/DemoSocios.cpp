/*
 * Gives the sample database its partners, the accounts and participants their payments use, a
 * health-plan entry and two years of index values. cria first resolves the chart's account codes
 * through contas, then passes them to the steps that write, ending with the two that need no
 * account. The director must already be registered when the partners are written. No transaction
 * is opened here: an exception leaves the rows written so far for the caller to roll back. Apart
 * from the city, rows are inserted without looking for earlier ones, so cria is meant for a
 * database it has not filled yet.
 */
#include "platform/accounting/DemoSocios.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoExportacaoECD.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Documentos.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/Periods.h"

#include <QHash>
#include <QStringList>

namespace zorv::demoSocios {

namespace {

// Turns a classification into its account code. The hash gives 0 for a missing key, so a chart
// that lost the account stops the creation with a message instead of storing 0 as an account.
int demoSociosConta(const QHash<QString, int> &codigos, const char *classificacao)
{
    const int codigo = codigos.value(QString::fromLatin1(classificacao));
    if (codigo <= 0)
        throw EDatabase(QStringLiteral("A conta %1 não existe no plano da demonstração.").arg(QString::fromLatin1(classificacao)));
    return codigo;
}

// Zero or less becomes a NULL that still carries the integer type, so the bound parameter is not
// an untyped value.
QVariant demoSociosNulo(int codigo) { return codigo > 0 ? QVariant(codigo) : QVariant(QMetaType::fromType<int>()); }

struct DemoSociosSocio {
    int codigo;
    // Held as UTF-8 because of the accents, and decoded with fromUtf8 before use.
    const char *nome;
    const char *documentoBase; // 9 digits of a CPF or 12 of a CNPJ
    // A percentage, not a fraction: 50 means 50 %.
    Currency percentual;
    // Decides both the kind of document built from documentoBase and the payable account:
    // dividends for the holding, profits for individuals.
    bool holding;
};

// The percentages add up to 100, so the quotas cover the whole capital. The director has no base
// document because his is read from the register.
const DemoSociosSocio kDemoSociosSocios[] = {
    {kSocioDiretor, "Ricardo Almeida Torres", nullptr, Currency(50), false},
    {kSocioPessoaFisica, "Beatriz Nogueira Lima", "629184375", Currency(30), false},
    {kSocioHolding, "Aurora Participações S.A.", "345678900001", Currency(20), true},
};

// The capital the sample's opening entry pays in at the head office.
const Currency kDemoSociosCapital(500000);

// Inserts the city only when its code is free, so an existing row keeps its name.
void demoSociosCidadeExterior(Connection &c)
{
    if (Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TCIDADE WHERE BDCODCID = ?"), {kCidadeExterior}).toInt() == 0)
        Sql::exec(c, QStringLiteral("INSERT INTO TCIDADE (BDCODCID, BDNOMCID) VALUES (?, ?)"),
                  {kCidadeExterior, QStringLiteral("EXTERIOR")});
}

void demoSociosContas(Connection &c, const ContasSocios &k)
{
    // The partner is named on the entries of what the company owes him.
    Sql::Statement participante(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDPARTICIPANTE = 1 "
                                                  "WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"));
    for (int conta : {k.lucrosADistribuir, k.dividendosAPagar, k.jcpAPagar})
        participante.exec({DemoDatabase::kChart, conta});

    // Revenues, costs and expenses with the account the closing credits the
    // result to: the closing's entries fall on both sides of that set, so
    // they cancel out whether counted or ignored.
    QString receitas, despesas;
    // Finds the two top accounts by exact classification; their codes, not their classifications,
    // go into the formula.
    for (const DemoAccount &a : DemoDatabase::chart()) {
        if (a.classification == QLatin1String("3"))
            receitas = QString::number(a.code);
        else if (a.classification == QLatin1String("4"))
            despesas = QString::number(a.code);
    }
    // With codes 10, 20 and 30 the text stored is CONTA(10,20,30). It holds codes of this chart,
    // so it has to be built again if they change.
    const QString formula = QStringLiteral("CONTA(%1,%2,%3)").arg(receitas, despesas).arg(k.resultadoExercicio);
    Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDFORMULA = ? WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
              {formula, DemoDatabase::kChart, k.baseLucro});
}

// Registers each partner, creates his participant, links the accounts and stores his quota from
// primeiroMes (yyyymm) on.
void demoSociosSocios(Connection &c, const ContasSocios &k, int primeiroMes)
{
    // Participants are numbered after the highest existing code; COALESCE makes an empty table
    // start at 1.
    int participante = Sql::scalar(c, QStringLiteral("SELECT COALESCE(MAX(BDCODTER), 0) FROM TTERCEIRO")).toInt();
    Sql::Statement terceiro(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER, BDCODPAIS) "
                                              "VALUES (?, ?, ?, ?, 30)"));
    Sql::Statement terceiroRef(c, QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER, BDAPELIDOTER) "
                                                 "VALUES (?, 201501, ?, ?)"));
    Sql::Statement cota(c, QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS (BDCODEMP, BDCODSOC, BDREFCOTA, BDPERCCOTA, "
                                          "BDQTDCOTA, BDVALORCOTA) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const DemoSociosSocio &s : kDemoSociosSocios) {
        const QString nome = QString::fromUtf8(s.nome);
        QString documento;
        if (s.codigo == kSocioDiretor) {
            // The ECD sample registered the director; his register gets the accounts below.
            documento = Sql::scalar(c, QStringLiteral("SELECT BDCGCCEISOC FROM EMPRESAS_TSOC WHERE BDCODEMP = ? AND BDCODSOC = ?"),
                                    {kEmpresa, s.codigo})
                            .toString();
            // Also reached when the director has no row at all, in which case the UPDATE below
            // would change nothing and his accounts would be lost silently.
            if (documento.isEmpty())
                throw EDatabase(QStringLiteral("O sócio responsável da demonstração não foi cadastrado."));
        } else {
            // The table holds only the base digits, so the number is completed before it is
            // formatted.
            documento = s.holding ? formataCnpj(completaCnpj(QString::fromLatin1(s.documentoBase)))
                                  : formataCpf(completaCpf(QString::fromLatin1(s.documentoBase)));
            Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC, BDEXTERIORSOC) "
                                        "VALUES (?, ?, ?, 'FALSE')"),
                      {kEmpresa, s.codigo, documento});
            Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC, "
                                        "BDQUALIFICACAOSOC, BDQUALISPEDSOC, BDRESPONSAVELSOC) VALUES (?, ?, 201501, ?, 10, 0, 'FALSE')"),
                      {kEmpresa, s.codigo, nome});
        }
        ++participante;
        // The short name is the text before the first blank, in capitals; a name without blanks is
        // kept whole.
        const QString apelido = nome.section(QLatin1Char(' '), 0, 0).toUpper();
        terceiro.exec({participante, nome, apelido, documento});
        terceiroRef.exec({participante, nome, apelido});

        // Runs for the director too, whose row was not inserted here. The participant goes with
        // the payable account and the interest account, while the agreements account gets a NULL
        // participant.
        Sql::exec(c,
                  QStringLiteral("UPDATE EMPRESAS_TSOC SET BDCODCTA = ?, BDCODTER = ?, BDCODCTACONV = ?, BDCODTERCONV = ?, "
                                 "BDIRRETIDO = ?, BDIRACOMPENSAR = ?, BDJUROSSOBCAP = ?, BDTERJUROSSOBCAP = ? "
                                 "WHERE BDCODEMP = ? AND BDCODSOC = ?"),
                  {s.holding ? k.dividendosAPagar : k.lucrosADistribuir, participante, k.convenios, demoSociosNulo(0),
                   k.irrfDistribuicao, k.irACompensar, k.jcpAPagar, participante, kEmpresa, s.codigo});

        // Both factors are scaled integers, so one scale has to be divided out. For 30 %:
        // 5,000,000,000 / 100 * 300,000 / 10,000 = 1,500,000,000 raw, which is 150,000.00.
        const Currency valorCota = Currency::fromRaw(kDemoSociosCapital.raw() / 100 * s.percentual.raw() / Currency::Scale);
        // One quota is worth one currency unit, so the quantity is the value without its decimals:
        // 150,000 quotas in the same example.
        cota.exec({kEmpresa, s.codigo, primeiroMes, s.percentual.raw(), int(valorCota.raw() / Currency::Scale),
                   valorCota.raw()});
    }
}

void demoSociosPlanoSaude(Connection &c, int lastMonth)
{
    // The first day plus nine is the 10th of the last month.
    const QDate data = firstDayOfMonth(lastMonth).addDays(9);
    Sql::exec(c, QStringLiteral("INSERT INTO QJF_EMP_TLAN_PLASAUDE (BDCODEMP, BDCHAVE, BDCODSOC, BDDATA, BDDESCRICAO) "
                                "VALUES (?, ?, ?, ?, ?)"),
              {kEmpresa, kLancamentoPlanoSaude, kSocioPessoaFisica, Dialect::dateValue(data),
               QStringLiteral("Plano de saúde dos dependentes - %1").arg(refComBarras(lastMonth))});
    // Amounts in cents: 68540 is 685.40, converted to the raw scale when bound.
    const struct {
        const char *nome;
        qint64 centavos;
    } dependentes[] = {{"Lucas Nogueira Lima", 68540}, {"Sofia Nogueira Lima", 51290}};
    // Incremented before it is bound, so the dependants are numbered 1 and 2 within the entry.
    int seq = 0;
    for (const auto &d : dependentes)
        Sql::exec(c, QStringLiteral("INSERT INTO QJF_EMP_TLAN_PLASAUDE_DEP (BDCODEMP, BDCHAVE, BDSEQ, BDNOMEDEP, BDVALORPLANO) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                  {kEmpresa, kLancamentoPlanoSaude, ++seq, QString::fromUtf8(d.nome), Currency::fromCents(d.centavos).raw()});
}

void demoSociosTJLP(Connection &c, int lastMonth)
{
    Sql::exec(c, QStringLiteral("INSERT INTO TINDICES (BDCODIND, BDNOMIND, BDSIGLAIND) VALUES (?, ?, ?)"),
              {kIndiceTJLP, QStringLiteral("TJLP"), QStringLiteral("TJLP")});
    Sql::Statement valor(c, QStringLiteral("INSERT INTO TINDVAL (BDCODIND, BDREFIND, BDVALIND) VALUES (?, ?, ?)"));
    // Both ends are included, which gives 24 months: 201512 starts at 201401. Comparing yyyymm
    // numbers keeps calendar order, but stepping needs incMonth to cross the year end.
    for (int m = incMonth(lastMonth, -23); m <= lastMonth; m = incMonth(m, 1))
        valor.exec({kIndiceTJLP, m, taxaTJLP(m).raw()});
}

} // namespace

// Either returns a structure with every account found or throws at the first one missing, so users
// of the result need not test for 0.
ContasSocios contas()
{
    QHash<QString, int> codigos;
    for (const DemoAccount &a : DemoDatabase::chart())
        codigos.insert(a.classification, a.code);
    ContasSocios k;
    k.lucrosAcumulados = demoSociosConta(codigos, "2.3.4.01.001");
    k.resultadoExercicio = demoSociosConta(codigos, "2.3.4.01.003");
    k.baseLucro = demoSociosConta(codigos, "2.3.2.02.004");
    k.lucrosADistribuir = demoSociosConta(codigos, "2.1.5.02.001");
    k.dividendosAPagar = demoSociosConta(codigos, "2.1.5.02.004");
    k.convenios = demoSociosConta(codigos, "2.1.5.01.007");
    k.irrfDistribuicao = demoSociosConta(codigos, "2.1.4.02.006");
    k.irACompensar = demoSociosConta(codigos, "1.1.2.03.009");
    k.capital = demoSociosConta(codigos, "2.3.1.01.001");
    k.despesaJcp = demoSociosConta(codigos, "4.3.1.01.007");
    k.jcpAPagar = demoSociosConta(codigos, "2.1.5.02.002");
    k.irrfJcp = demoSociosConta(codigos, "2.1.4.02.007");
    return k;
}

Currency taxaTJLP(int anoMes)
{
    // Set per quarter, as the rate is published; between 0,5500 and 0,6000 % a month.
    const int trimestre = (anoMes / 100) * 4 + (anoMes % 100 - 1) / 3;
    // The remainder runs from 0 to 5, so the raw rate stays between 5500 and 6000. January 2015 is
    // quarter 8060, remainder 2, rate 0.5700; the next quarter gives 0.5800.
    return Currency::fromRaw(5500 + (trimestre * 7 % 6) * 100);
}

void cria(Connection &c, int lastMonth)
{
    // Done before the first write, so a missing account stops the creation with nothing inserted.
    const ContasSocios k = contas();
    demoSociosCidadeExterior(c);
    demoSociosContas(c, k);
    // Eleven months back is the first sample month: 201512 gives 201501.
    demoSociosSocios(c, k, incMonth(lastMonth, -11));
    demoSociosPlanoSaude(c, lastMonth);
    demoSociosTJLP(c, lastMonth);
}

} // namespace zorv::demoSocios
