/*
 * Reads a formula plan, checks one of its lines against the plan's rules and writes that line.
 * LePlanoDaLinha takes a snapshot of the plan, and the Pode... functions and ValidaLinhaFormula
 * decide from it together with queries on the other lines. Rule checks report through their return
 * value: a message, where an empty string means no objection, or a bool. GravaLinhaFormula does
 * not repeat those checks, so they have to run before it; it rereads the plan and does all its
 * writes in one transaction.
 */
#include "formulas/uCadFormulasPlanoFormulas_Gravacao.h"

#include "platform/db/LinhasFormula.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace zorv {

namespace {

QString textoLogico(bool v) { return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// Blank text becomes NULL, but text with content keeps its outer spaces, because the trim serves
// only the test.
QVariant textoOuNuloLinha(const QString &t)
{
    return t.trimmed().isEmpty() ? QVariant() : QVariant(t);
}

// Zero and negative codes mean "no code" and become NULL: 0 and -3 give NULL, 12 stays 12.
QVariant inteiroOuNuloLinha(const QVariant &v)
{
    return (v.isNull() || v.toInt() <= 0) ? QVariant() : QVariant(v.toInt());
}

QString listaCodigos(const QList<int> &codigos)
{
    QStringList partes;
    for (int c : codigos)
        partes << QString::number(c);
    return partes.join(QStringLiteral(", "));
}

// Bind values for an IN list; their number must equal the count passed to Sql::marcadores in the
// same statement.
QVariantList valoresLista(const QList<int> &codigos)
{
    QVariantList v;
    for (int c : codigos)
        v << c;
    return v;
}

// Excluding the line's own code lets a line that already holds the mark keep it. The column is
// spliced into the text because a column name cannot be a bound parameter.
bool outraLinhaCom(Connection &c, int plano, int codigo, const QString &coluna)
{
    // coluna comes from the two fixed names below, never from input.
    return Sql::scalar(c,
                       QStringLiteral("SELECT COUNT(*) FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? AND BDCODFOR <> ? "
                                      "AND %1 = 'TRUE'")
                           .arg(coluna),
                       {plano, codigo})
               .toInt()
        > 0;
}

} // namespace

// Returns nullopt when the plan does not exist. NULL columns read as 0 or false, so a plan without
// a chart of accounts has planoContas 0, which the other functions test with "> 0".
std::optional<TPlanoDaLinha> LePlanoDaLinha(Connection &c, int plano)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDTIPFOR, BDCODPLAPADRAO, BDCADAUTOMATICO, BDDRELEIAUTE8, "
                                            "BDESTRUTURADMPLCPC26 FROM ZORV_BASE_TFORMULA WHERE BDCODPFOR = ?"),
                             {plano});
    if (!q.next())
        return std::nullopt;
    TPlanoDaLinha p;
    p.codigo = plano;
    p.tipo = q.value(0).toInt();
    p.planoContas = q.value(1).toInt();
    // The flags are stored as text; anything but TRUE, after trimming and ignoring case, counts as
    // false.
    p.cadAutomatico = q.value(2).toString().trimmed().toUpper() == QLatin1String("TRUE");
    p.leiaute8 = q.value(3).toString().trimmed().toUpper() == QLatin1String("TRUE");
    p.cpc26 = q.value(4).toString().trimmed().toUpper() == QLatin1String("TRUE");
    return p;
}

// An empty result means the plan may be edited here. Type 9 is tested first, so a type 9 plan with
// cpc26 set gets the monthly message.
QString MensagemPlanoNaoEditavel(const TPlanoDaLinha &plano)
{
    if (plano.tipo == 9)
        return QStringLiteral(
            "Este plano de fórmula é uma estrutura demonstrativo mensal, não pode ser alterada nesta tela.");
    if (plano.cpc26)
        return QStringLiteral("Este plano de fórmula é uma estrutura DMPL ^CPC 26, não pode ser alterada nesta tela.");
    return QString();
}

// Only a type 1 plan qualifies, and only while no other line holds the mark. The plan tests come
// first, so the query is skipped when they already fail.
bool PodeMarcarLucroPrejuizo(Connection &c, const TPlanoDaLinha &plano, int codigo)
{
    return plano.codigo > 0 && plano.tipo == 1 && !outraLinhaCom(c, plano.codigo, codigo, QStringLiteral("BDCTALUCROPREJ"));
}

// Same rule as PodeMarcarLucroPrejuizo, but for plan types 11, 12 and 13 and the BDAPURAFOR
// column.
bool PodeMarcarApuracao(Connection &c, const TPlanoDaLinha &plano, int codigo)
{
    return plano.codigo > 0 && plano.tipo >= 11 && plano.tipo <= 13
        && !outraLinhaCom(c, plano.codigo, codigo, QStringLiteral("BDAPURAFOR"));
}

bool PodeSerParticipante(const TPlanoDaLinha &plano, int tipoLinha)
{
    return plano.tipo == 5 && plano.planoContas > 0 && tipoLinha == 1;
}

// True when the first line below the classification, in text order, has type 1; a title with
// nothing below it gives false. The dot in the pattern matters: for 1.2 it searches "1.2.%", which
// finds 1.2.1 but not 1.20. Without the early return, a blank classification would search for
// ".%".
bool EhTituloUltimoNivel(Connection &c, int plano, const QString &classificacao)
{
    const QString cla = classificacao.trimmed();
    if (cla.isEmpty())
        return false;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDTIPFOR FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? "
                                            "AND BDCLAFOR LIKE ? ORDER BY BDCLAFOR LIMIT 1"),
                             {plano, cla + QStringLiteral(".%")});
    return q.next() && q.value(0).toInt() == 1;
}

// Accepts an account of type 0 whose first descendant has type 1, the same test as
// EhTituloUltimoNivel but on the chart of accounts. An account missing from that chart is refused.
bool ContaReferenciaValida(Connection &c, int planoContas, int conta)
{
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDTIPCTA, BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                            "AND BDCODTPLA = ?"),
                             {planoContas, conta});
    if (!q.next() || q.value(0).toInt() != 0)
        return false;
    QSqlQuery f = Sql::query(c,
                             QStringLiteral("SELECT BDTIPCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                            "AND BDCTALON LIKE ? ORDER BY BDCTALON LIMIT 1"),
                             {planoContas, q.value(1).toString().trimmed() + QStringLiteral(".%")});
    return f.next() && f.value(0).toInt() == 1;
}

// Returns the first broken rule, or an empty string. The plano argument must describe the plan in
// linha.plano: the queries here use linha.plano, while the mark checks use plano.codigo.
QString ValidaLinhaFormula(Connection &c, const TPlanoDaLinha &plano, const TLinhaEdicaoFormula &linha)
{
    const QString cla = linha.classificacao.trimmed();
    const bool nivel1 = !cla.contains(QLatin1Char('.'));
    if (linha.tipo == 1 && nivel1)
        return QStringLiteral("Verifique a classificação da conta!");
    // Accepts 1 and 1.02.3; refuses an empty text, "1." and "1..2". Running it before the parent
    // lookup ensures that the text before the last dot is itself well formed.
    static const QRegularExpression formato(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    if (!formato.match(cla).hasMatch())
        return QStringLiteral("Classificação ~%1~ inválida: use números separados por pontos.").arg(cla);
    // Only the immediate parent is looked up: 1.2.3 needs 1.2 to exist.
    if (!nivel1) {
        const QString pai = cla.left(cla.lastIndexOf(QLatin1Char('.')));
        if (Sql::scalar(c,
                        QStringLiteral("SELECT COUNT(*) FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? AND BDCLAFOR = ?"),
                        {linha.plano, pai})
                .toInt()
            == 0)
            return QStringLiteral("A classificação superior ~%1~ não está cadastrada neste plano de fórmulas.").arg(pai);
    }
    // The line's own code is left out, so saving it with its classification unchanged passes.
    if (Sql::scalar(c,
                    QStringLiteral("SELECT COUNT(*) FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? AND BDCLAFOR = ? "
                                   "AND BDCODFOR <> ?"),
                    {linha.plano, cla, linha.codigo})
            .toInt()
        > 0)
        return QStringLiteral("A classificação ~%1~ já existe neste plano de fórmulas.").arg(cla);
    // Level 1 means a classification without a dot, both in this test and in the query.
    if (plano.leiaute8 && nivel1) {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODFOR FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? "
                                                "AND NOT BDCLAFOR LIKE '%.%' AND BDCODFOR <> ? LIMIT 1"),
                                 {linha.plano, linha.codigo});
        if (q.next())
            return QStringLiteral("Não é permitido inserir mais de um nível 1 para o leiaute 8 do Sped ECD");
    }
    if (linha.participante && linha.contaParticipante <= 0)
        return QStringLiteral("Informe a conta participante");
    // Each positive dlpaEcd value may appear on one line per plan; 0 is unrestricted.
    if (linha.dlpaEcd > 0
        && Sql::scalar(c,
                       QStringLiteral("SELECT COUNT(*) FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? "
                                      "AND BDDLPAECD = ? AND BDCODFOR <> ?"),
                       {linha.plano, linha.dlpaEcd, linha.codigo})
                   .toInt()
               > 0)
        return QStringLiteral("Não é permitido indicar mais de uma conta como \"^Saldo inicial\" ou \"^Saldo final\".");
    // The boxes are disabled while another line holds these marks; a line
    // saved meanwhile by another user is refused here.
    if (linha.lucroPrejuizo && !PodeMarcarLucroPrejuizo(c, plano, linha.codigo))
        return QStringLiteral("Já existe outra fórmula marcada como conta de lucro/prejuízo da DRE neste plano.");
    if (linha.apuracao && !PodeMarcarApuracao(c, plano, linha.codigo))
        return QStringLiteral("Já existe outra fórmula de apuração CMV/CPV/CSV neste plano.");
    return QString();
}

// The early return avoids an empty IN list. Codes that are not in TTERCEIRO are not reported as
// inactive.
QList<int> ParticipantesInativos(Connection &c, const QList<int> &codigos)
{
    QList<int> r;
    if (codigos.isEmpty())
        return r;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTER FROM TTERCEIRO WHERE BDCODTER IN (%1) "
                                            "AND UPPER(BDINATIVO) = 'TRUE' ORDER BY BDCODTER")
                                 .arg(Sql::marcadores(codigos.size())),
                             valoresLista(codigos));
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

// Expects at least one code: {7} gives the singular text, {7, 9} the plural with "7, 9". This
// wording refuses; MensagemParticipantesInativosAlteracao asks instead.
QString MensagemParticipantesInativosNovo(const QList<int> &inativos)
{
    if (inativos.size() == 1)
        return QStringLiteral("O participante %1, está inativo e não pode ser selecionado!").arg(inativos.first());
    return QStringLiteral("Os participantes %1, estão inativos e não podem ser selecionados!").arg(listaCodigos(inativos));
}

QString MensagemParticipantesInativosAlteracao(const QList<int> &inativos)
{
    if (inativos.size() == 1)
        return QStringLiteral("O participante %1, está inativo, deseja salvar este lançamento?").arg(inativos.first());
    return QStringLiteral("Os participantes %1, estão inativos, deseja salvar este lançamento?").arg(listaCodigos(inativos));
}

QList<int> ParticipantesDaLinha(Connection &c, int plano, int codigo)
{
    QList<int> r;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTER FROM ZORV_BASE_TFORMULA_TPFO_TER WHERE BDCODPFOR = ? "
                                            "AND BDCODFOR = ? ORDER BY BDCODTER"),
                             {plano, codigo});
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

// Returns the line's code, which for a new line is the one InsereLinhaFormula gives. Every throw
// here happens before tx.commit(). A blank classificacaoAntiga or a negative naturezaAntiga skips
// the matching step on the subordinate lines.
int GravaLinhaFormula(Connection &c, const TLinhaEdicaoFormula &linha, const QString &classificacaoAntiga,
                      int naturezaAntiga)
{
    const QString cla = linha.classificacao.trimmed();
    Transaction tx(c);
    int codigo = linha.codigo;
    const std::optional<TPlanoDaLinha> plano = LePlanoDaLinha(c, linha.plano);
    if (!plano)
        throw EDatabase(QStringLiteral("Plano de fórmulas ~%1~ não cadastrado.").arg(linha.plano));
    const QVariant planoContas = plano->planoContas > 0 ? QVariant(plano->planoContas) : QVariant();
    // The insert carries only part of the fields; the UPDATE below runs for new and existing lines
    // alike and fills in the rest, such as the condition and the marks.
    if (codigo <= 0) {
        TLinhaFormula nova;
        nova.plano = linha.plano;
        nova.classificacao = cla;
        nova.nome = linha.nome;
        nova.apelido = linha.apelido;
        nova.tipo = linha.tipo;
        nova.formula = linha.participante ? QString() : linha.formula;
        nova.natureza = linha.natureza;
        nova.contaReferencia = inteiroOuNuloLinha(linha.contaReferencia);
        nova.planoContas = planoContas;
        codigo = InsereLinhaFormula(c, nova);
    } else {
        ReservaPlanoFormulas(c, linha.plano);
    }
    // The values must follow the order of the question marks. A participant line stores no
    // formula, and any other line has its participant type and account cleared, so switching the
    // mark leaves no leftovers. Formula and condition are stored in upper case, and the level is
    // derived from the trimmed classification.
    const int alteradas = Sql::exec(
        c,
        QStringLiteral("UPDATE ZORV_BASE_TFORMULA_TPFO SET BDCLAFOR = ?, BDTIPFOR = ?, BDNOMFOR = ?, BDAPEFOR = ?, "
                       "BDDESCFOR = ?, BDCONDICAO = ?, BDCODTPLA = ?, BDNEGFOR = ?, BDSUBLFOR = ?, BDLINSEMVALFOR = ?, "
                       "BDGRUPOFOR = ?, BDAPURAFOR = ?, BDCTALUCROPREJ = ?, BDNOTAEXP = ?, BDTERCEIRO = ?, "
                       "BDTIPFOR_TERC = ?, BDCODTPLA_TERC = ?, BDDLPAECD = ?, BDCODPLAPADRAO = ?, BDNIVELFOR = ? "
                       "WHERE BDCODPFOR = ? AND BDCODFOR = ?"),
        {cla, linha.tipo, linha.nome, textoOuNuloLinha(linha.apelido),
         linha.participante ? QVariant() : textoOuNuloLinha(linha.formula.toUpper()),
         textoOuNuloLinha(linha.condicao.toUpper()), inteiroOuNuloLinha(linha.contaReferencia),
         textoLogico(linha.negrito), textoLogico(linha.sublinhado), textoLogico(linha.semValor), linha.natureza,
         textoLogico(linha.apuracao), textoLogico(linha.lucroPrejuizo), textoOuNuloLinha(linha.notaExplicativa),
         textoLogico(linha.participante), linha.participante ? QVariant(linha.tipoParticipante) : QVariant(),
         linha.participante ? inteiroOuNuloLinha(linha.contaParticipante) : QVariant(), linha.dlpaEcd, planoContas,
         NivelDaClassificacao(cla), linha.plano, codigo});
    // No row matched means the line is gone, so the save stops before touching participants or
    // subordinate lines.
    if (alteradas != 1)
        throw EDatabase(QStringLiteral("A fórmula ~%1~ do plano ~%2~ foi alterada ou excluída por outro usuário.")
                            .arg(codigo)
                            .arg(linha.plano));

    // The participant set is replaced as a whole, so a line that is no longer a participant line
    // loses its rows here.
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_BASE_TFORMULA_TPFO_TER WHERE BDCODPFOR = ? AND BDCODFOR = ?"),
              {linha.plano, codigo});
    QList<int> participantes = linha.participante ? linha.participantes : QList<int>();
    // std::unique drops only adjacent repeats, hence the sort: {5, 3, 5} becomes {3, 5, 5}, then
    // {3, 5}.
    std::sort(participantes.begin(), participantes.end());
    participantes.erase(std::unique(participantes.begin(), participantes.end()), participantes.end());
    if (!participantes.isEmpty()) {
        // Plan and line code come first because they fill the two marks of the SELECT list, ahead
        // of the IN list. Selecting from TTERCEIRO means a code not registered there adds no row.
        QVariantList p{linha.plano, codigo};
        p << valoresLista(participantes);
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO_TER (BDCODPFOR, BDCODFOR, BDCODTER) "
                                 "SELECT ?, ?, BDCODTER FROM TTERCEIRO WHERE BDCODTER IN (%1)")
                      .arg(Sql::marcadores(participantes.size())),
                  p);
    }

    // Tests linha.codigo, not codigo, which is already positive for a line just inserted. The move
    // comes before the nature change because the latter is given the new classification, cla,
    // under which the subordinate lines must already be.
    if (linha.codigo > 0 && linha.tipo == 0) {
        const QString antiga = classificacaoAntiga.trimmed();
        if (!antiga.isEmpty() && antiga != cla)
            MoveClassificacoes(c, linha.plano, -1, antiga, cla, false);
        if (naturezaAntiga >= 0 && naturezaAntiga != linha.natureza)
            AlteraNaturezaSubordinadas(c, linha.plano, -1, cla, linha.natureza);
    }
    tx.commit();
    return codigo;
}

} // namespace zorv
