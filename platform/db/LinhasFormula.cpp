/*
 * Maintains the classified lines of a formula plan, kept in one of two tables: a negative quadro
 * selects the plan's own lines, any other value the lines of that quadro. Code that changes lines
 * runs in a Transaction and updates the plan's row through ReservaPlanoFormulas first, so writers
 * on one plan queue behind each other. Classifications are dotted paths such as 1.01.009; a
 * subtree is found by its text prefix, and the level is stored beside the path. The import turns
 * accounts into lines and passes them through the same insert as a single line.
 */
#include "platform/db/LinhasFormula.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"

#include <QSet>

#include <vector>

namespace zorv {

namespace {

// LinhaDaConta cuts names and apelidos to these lengths; InsereLinhaFormula stores what it is
// given uncut.
constexpr int kLarguraNomeLinha = 65;
constexpr int kLarguraApelidoLinha = 20;
// The BDTIPFOR of a plan whose imported lines go into a quadro.
constexpr int kTipoPlanoMensal = 9;

// An empty text becomes a typed null, so the column receives NULL and not ''.
QVariant textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

// The table of the lines and the condition that picks the plan's (or the
// quadro's) lines: from these two fixed choices only.
QString tabelaLinhas(int quadro)
{
    return quadro < 0 ? QStringLiteral("ZORV_BASE_TFORMULA_TPFO") : QStringLiteral("ZORV_BASE_FORMULA_TMENSAL");
}
QString condicaoLinhas(int quadro)
{
    return quadro < 0 ? QStringLiteral("BDCODPFOR = ?") : QStringLiteral("BDCODPFOR = ? AND BDQUADRO = ?");
}
// The values follow the placeholders of condicaoLinhas; callers put SET values in front of them
// and further conditions after.
QVariantList chaveLinhas(int plano, int quadro)
{
    return quadro < 0 ? QVariantList{plano} : QVariantList{plano, quadro};
}

} // namespace

QString FormulaDaConta(int codigoConta) { return QStringLiteral("CONTA(%1)").arg(codigoConta); }

// Groups 1 to 3 give 1; null, 0, 4 or text that is no number give 0.
int NaturezaDoGrupoConta(const QVariant &grupo)
{
    if (grupo.isNull())
        return 0;
    const int g = grupo.toInt();
    return g >= 1 && g <= 3 ? 1 : 0;
}

// Counts dots, so "1.01.009" is level 3 and "1" level 1; blank text is level 0.
int NivelDaClassificacao(const QString &classificacao)
{
    const QString t = classificacao.trimmed();
    return t.isEmpty() ? 0 : int(t.count(QLatin1Char('.'))) + 1;
}

// Only fills the structure; blank or duplicate values are caught later by InsereLinhaFormula.
// Account type 0 gives a line without formula, any other type becomes 1 with CONTA(code) as its
// formula.
TLinhaFormula LinhaDaConta(int plano, int quadro, int planoContas, int codigoConta, const QString &classificacao,
                           const QString &nome, const QString &apelido, int tipoConta, const QVariant &grupo)
{
    TLinhaFormula l;
    l.plano = plano;
    l.quadro = quadro;
    l.classificacao = classificacao.trimmed();
    l.nome = nome.left(kLarguraNomeLinha);
    l.apelido = apelido.left(kLarguraApelidoLinha);
    l.tipo = tipoConta == 0 ? 0 : 1;
    if (l.tipo == 1)
        l.formula = FormulaDaConta(codigoConta);
    l.natureza = NaturezaDoGrupoConta(grupo);
    if (planoContas > 0)
        l.planoContas = planoContas;
    return l;
}

// One UPDATE does three jobs: it clears the validation mark because the lines are about to change,
// proves that the plan exists, and holds its row until the transaction ends. Call it inside a
// Transaction, or the hold ends with the statement.
void ReservaPlanoFormulas(Connection &c, int plano)
{
    const int n = Sql::exec(c, QStringLiteral("UPDATE ZORV_BASE_TFORMULA SET BDREALIZOUVALIDACAO = 'FALSE' WHERE BDCODPFOR = ?"),
                            {plano});
    if (n == 0)
        throw EDatabase(QStringLiteral("Plano de fórmulas ~%1~ não encontrado.").arg(plano));
}

bool ClassificacaoExiste(Connection &c, int plano, int quadro, const QString &classificacao)
{
    QVariantList p = chaveLinhas(plano, quadro);
    p << classificacao.trimmed();
    // A hit yields 1, so a null result means that no row matched.
    return !Sql::scalar(c,
                        QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND BDCLAFOR = ? LIMIT 1")
                            .arg(tabelaLinhas(quadro), condicaoLinhas(quadro)),
                        p)
                .isNull();
}

// Returns the new line's code, one above the highest in the same plan or quadro. Its Transaction
// joins the caller's, which lets the import commit many lines as one unit.
int InsereLinhaFormula(Connection &c, const TLinhaFormula &linha)
{
    const QString cla = linha.classificacao.trimmed();
    if (cla.isEmpty())
        throw EDatabase(QStringLiteral("Informe a classificação da fórmula."));
    if (linha.nome.trimmed().isEmpty())
        throw EDatabase(QStringLiteral("Informe o nome da fórmula ~%1~.").arg(cla));
    Transaction tx(c);
    // Must come before the duplicate check and the MAX + 1 below; otherwise two writers could both
    // find the classification free and take the same code.
    ReservaPlanoFormulas(c, linha.plano);
    if (ClassificacaoExiste(c, linha.plano, linha.quadro, cla))
        throw EDatabase(QStringLiteral("A classificação ~%1~ já existe no plano de fórmulas ~%2~.").arg(cla).arg(linha.plano));

    // The order matches the columns after BDCODFOR in both INSERTs. The level is derived from the
    // trimmed classification, so it can't disagree with it.
    const QVariantList valores{cla,
                               linha.nome,
                               textoOuNulo(linha.apelido),
                               linha.tipo,
                               textoOuNulo(linha.formula.toUpper()),
                               linha.natureza,
                               linha.contaReferencia,
                               linha.planoContas,
                               NivelDaClassificacao(cla)};
    QVariant codigo;
    if (linha.quadro < 0) {
        // The plan goes in twice, first as a selected value and last for the WHERE. MAX without
        // GROUP BY returns a row even when no line exists, so the first code is 0 + 1 = 1.
        QVariantList p{linha.plano};
        p << valores << linha.plano;
        codigo = Sql::scalar(c,
                             QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO (BDCODPFOR, BDCODFOR, BDCLAFOR, BDNOMFOR, "
                                            "BDAPEFOR, BDTIPFOR, BDDESCFOR, BDGRUPOFOR, BDCODTPLA, BDCODPLAPADRAO, BDNIVELFOR) "
                                            "SELECT ?, COALESCE(MAX(BDCODFOR), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                                            "FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? RETURNING BDCODFOR"),
                             p);
    } else {
        // Here codes are counted separately for each quadro of the plan.
        QVariantList p{linha.plano, linha.quadro};
        p << valores << linha.plano << linha.quadro;
        codigo = Sql::scalar(c,
                             QStringLiteral("INSERT INTO ZORV_BASE_FORMULA_TMENSAL (BDCODPFOR, BDQUADRO, BDCODFOR, BDCLAFOR, "
                                            "BDNOMFOR, BDAPEFOR, BDTIPFOR, BDDESCFOR, BDGRUPOFOR, BDCODTPLA, BDCODPLAPADRAO, "
                                            "BDNIVELFOR) "
                                            "SELECT ?, ?, COALESCE(MAX(BDCODFOR), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                                            "FROM ZORV_BASE_FORMULA_TMENSAL WHERE BDCODPFOR = ? AND BDQUADRO = ? "
                                            "RETURNING BDCODFOR"),
                             p);
    }
    tx.commit();
    return codigo.toInt();
}

namespace {

// "1.01.009" -> "1.01.010": the last part plus one, keeping its width.
QString proximaParte(const QString &classificacao)
{
    // Without a dot the position is -1, the prefix is empty and the whole text is the part: "9"
    // becomes "10".
    const int ponto = int(classificacao.lastIndexOf(QLatin1Char('.')));
    const QString prefixo = classificacao.left(ponto + 1);
    const QString parte = classificacao.mid(ponto + 1);
    bool ok = false;
    const qlonglong n = parte.toLongLong(&ok);
    // A part that is not a number can't be counted up, so a child is opened instead: "1.A" becomes
    // "1.A.1".
    if (!ok)
        return classificacao + QStringLiteral(".1");
    // Padding never cuts, so "1.99" grows to "1.100".
    return prefixo + QString::number(n + 1).rightJustified(parte.size(), QLatin1Char('0'));
}

} // namespace

int MoveClassificacoes(Connection &c, int plano, int quadro, const QString &antiga, const QString &nova,
                       bool incluiPropria)
{
    const QString de = antiga.trimmed();
    const QString para = nova.trimmed();
    if (de.isEmpty() || para.isEmpty())
        throw EDatabase(QStringLiteral("Informe a classificação da fórmula."));
    // Leaves before the plan is reserved, so its validation mark stays as it was.
    if (de == para)
        return 0;
    Transaction tx(c);
    ReservaPlanoFormulas(c, plano);
    // The lines that move, by code, with their new classification.
    std::vector<std::pair<int, QString>> movidas;
    {
        QVariantList p = chaveLinhas(plano, quadro);
        // The closing dot is part of the prefix: for "1.01" the first 5 characters must be
        // "1.01.", which keeps 1.010 out.
        p << de << int(de.size()) + 1 << de + QLatin1Char('.');
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODFOR, BDCLAFOR FROM %1 WHERE %2 AND (BDCLAFOR = ? OR "
                                                "SUBSTR(BDCLAFOR, 1, ?) = ?) ORDER BY BDCLAFOR")
                                     .arg(tabelaLinhas(quadro), condicaoLinhas(quadro)),
                                 p);
        while (q.next()) {
            const QString cla = q.value(1).toString().trimmed();
            if (cla == de && !incluiPropria)
                continue;
            // What follows the old prefix keeps its leading dot; for the line itself it is empty,
            // leaving just the new classification.
            movidas.emplace_back(q.value(0).toInt(), para + cla.mid(de.size()));
        }
    }
    QSet<int> codigos;
    for (const auto &m : movidas)
        codigos.insert(m.first);
    for (const auto &m : movidas) {
        QVariantList p = chaveLinhas(plano, quadro);
        p << m.second;
        const QVariant ocupante = Sql::scalar(c,
                                              QStringLiteral("SELECT BDCODFOR FROM %1 WHERE %2 AND BDCLAFOR = ?")
                                                  .arg(tabelaLinhas(quadro), condicaoLinhas(quadro)),
                                              p);
        // A target held by a line that also moves is no conflict. Moving 1 to 1.01 sends the old
        // 1.01 to 1.01.01, so its place becomes free.
        if (!ocupante.isNull() && !codigos.contains(ocupante.toInt()))
            throw EDatabase(
                QStringLiteral("A classificação ~%1~ já existe no plano de fórmulas ~%2~.").arg(m.second).arg(plano));
    }
    // In two steps, so that lines trading places never meet on the way.
    const QString atualiza = QStringLiteral("UPDATE %1 SET BDCLAFOR = ?, BDNIVELFOR = ? WHERE %2 AND BDCODFOR = ?")
                                 .arg(tabelaLinhas(quadro), condicaoLinhas(quadro));
    for (const auto &m : movidas) {
        QVariantList p{QStringLiteral("~%1").arg(m.first), 0};
        p << chaveLinhas(plano, quadro) << m.first;
        Sql::exec(c, atualiza, p);
    }
    for (const auto &m : movidas) {
        // The level is computed again because the depth may change: 1.01.003 moved from 1.01 to 2
        // becomes 2.003, level 2 instead of 3.
        QVariantList p{m.second, NivelDaClassificacao(m.second)};
        p << chaveLinhas(plano, quadro) << m.first;
        Sql::exec(c, atualiza, p);
    }
    tx.commit();
    return int(movidas.size());
}

// Changes the lines below the classification, at any depth, but not the line itself, and returns
// how many rows were updated.
int AlteraNaturezaSubordinadas(Connection &c, int plano, int quadro, const QString &classificacao, int natureza)
{
    const QString cla = classificacao.trimmed();
    if (cla.isEmpty())
        return 0;
    if (natureza != 0 && natureza != 1)
        throw EDatabase(QStringLiteral("Natureza inválida: %1.").arg(natureza));
    Transaction tx(c);
    ReservaPlanoFormulas(c, plano);
    QVariantList p{natureza};
    p << chaveLinhas(plano, quadro) << int(cla.size()) + 1 << cla + QLatin1Char('.');
    const int n = Sql::exec(c,
                            QStringLiteral("UPDATE %1 SET BDGRUPOFOR = ? WHERE %2 AND SUBSTR(BDCLAFOR, 1, ?) = ?")
                                .arg(tabelaLinhas(quadro), condicaoLinhas(quadro)),
                            p);
    tx.commit();
    return n;
}

// Proposes a child for tipo 0 and the next sibling for other types. It reserves nothing, so
// another writer may take the proposal first; InsereLinhaFormula checks again.
QString SugereClassificacao(Connection &c, int plano, int quadro, const QString &classificacao, int tipo)
{
    const QString cla = classificacao.trimmed();
    QString proposta;
    if (cla.isEmpty())
        proposta = QStringLiteral("1");
    else if (tipo == 0) {
        // The title's last direct child, if any.
        QVariantList p = chaveLinhas(plano, quadro);
        p << int(cla.size()) + 1 << cla + QLatin1Char('.') << NivelDaClassificacao(cla) + 1;
        const QVariant ultimo = Sql::scalar(c,
                                            QStringLiteral("SELECT MAX(BDCLAFOR) FROM %1 WHERE %2 AND "
                                                           "SUBSTR(BDCLAFOR, 1, ?) = ? AND BDNIVELFOR = ?")
                                                .arg(tabelaLinhas(quadro), condicaoLinhas(quadro)),
                                            p);
        proposta = ultimo.isNull() ? cla + QStringLiteral(".01") : proximaParte(ultimo.toString().trimmed());
    } else
        proposta = proximaParte(cla);
    // Needed because MAX compares text: with 1.01.99 and 1.01.100 present it finds 1.01.99,
    // proposes 1.01.100, and this loop moves on to 1.01.101. The cap keeps the search finite.
    for (int i = 0; i < 100000 && ClassificacaoExiste(c, plano, quadro, proposta); ++i)
        proposta = proximaParte(proposta);
    return proposta;
}

// Returns the number of lines created. Accounts whose classification is already in the plan are
// skipped, so repeating an import adds just what is missing. When nothing is inserted, the plan's
// validation mark stays untouched.
int ImportaFormulasDoPlanoContas(Connection &c, int planoContas, int plano, int nivelAcimaDe, int nivelAte,
                                 const QString &classificacaoInicial, const QString &classificacaoFinal, int quadro)
{
    Transaction tx(c);
    const QVariant tipoPlano =
        Sql::scalar(c, QStringLiteral("SELECT BDTIPFOR FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ?"), {plano});
    if (tipoPlano.isNull())
        throw EDatabase(QStringLiteral("Plano de fórmulas ~%1~ não encontrado.").arg(plano));
    // For type 9 the quadro is forced into 0 to 1, so -1 becomes 0 and 5 becomes 1; other types
    // ignore it and use the plan's own lines.
    const int destino = tipoPlano.toInt() == kTipoPlanoMensal ? qBound(0, quadro, 1) : -1;

    struct Conta {
        int codigo;
        QString classificacao, nome, apelido;
        int tipo;
        QVariant grupo;
    };
    std::vector<Conta> contas;
    {
        // Both limits are inclusive but compared as text, so a final "1" leaves out "1.01". The
        // accounts are read completely before the first insert.
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, BDGRUPOCTA "
                                                "FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCTALON >= ? AND "
                                                "BDCTALON <= ? ORDER BY BDCTALON"),
                                 {planoContas, classificacaoInicial.trimmed(), classificacaoFinal.trimmed()});
        while (q.next()) {
            const QString cla = q.value(1).toString().trimmed();
            const int nivel = NivelDaClassificacao(cla);
            // The lower limit is exclusive and the upper inclusive: 1 and 3 let levels 2 and 3
            // through.
            if (nivel <= nivelAcimaDe || nivel > nivelAte)
                continue;
            contas.push_back(Conta{q.value(0).toInt(), cla, q.value(2).toString(), q.value(3).toString(),
                                   q.value(4).toInt(), q.value(5)});
        }
    }
    int feitas = 0;
    for (const Conta &ct : contas) {
        if (ClassificacaoExiste(c, plano, destino, ct.classificacao))
            continue;
        TLinhaFormula l = LinhaDaConta(plano, destino, planoContas, ct.codigo, ct.classificacao, ct.nome, ct.apelido,
                                       ct.tipo, ct.grupo);
        // InsereLinhaFormula refuses a blank name, and its exception would end the whole import,
        // so the classification stands in.
        if (l.nome.trimmed().isEmpty())
            l.nome = ct.classificacao;
        InsereLinhaFormula(c, l);
        ++feitas;
    }
    tx.commit();
    return feitas;
}

} // namespace zorv
