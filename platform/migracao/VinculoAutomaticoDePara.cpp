/*
 * Links rows of a "from" data set to the accounts or cost centres of a target plan by matching
 * classification key plus name, or key plus alias. Targets come from one of the SQL readers and go
 * through CarregaDestinos, which has to run before Procura or Executa can find anything. The rows
 * are first copied out of the data set by LinhasDoDataSet, and Executa then walks that copy.
 * Executa writes nothing itself: asking, linking and progress are callbacks from the caller, and
 * the result holds the counts.
 */
#include "platform/migracao/VinculoAutomaticoDePara.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Sql.h"
#include "platform/migracao/ClassificacaoSemZeros.h"
#include "platform/services/Dialogs.h"

namespace zorv {

const TCamposVinculoDePara &TCamposVinculoDePara::PlanoContas()
{
    // Filled by position: code, name, alias, classification, key, type, target. All are plain
    // strings, so a swapped pair still compiles and makes the rows read the wrong column.
    static const TCamposVinculoDePara c{QStringLiteral("BDCODTPLADE"),   QStringLiteral("BDNOMCTADE"),
                                        QStringLiteral("BDAPECTADE"),    QStringLiteral("BDCTALONDE"),
                                        QStringLiteral("CTALONNIVEL1"),  QStringLiteral("BDTIPCTADE"),
                                        QStringLiteral("BDCODTPLAPARA")};
    return c;
}

const TCamposVinculoDePara &TCamposVinculoDePara::CentroCusto()
{
    static const TCamposVinculoDePara c{QStringLiteral("BDCODTPCC_DE"),  QStringLiteral("BDNOMCTA_DE"),
                                        QStringLiteral("BDAPECTA_DE"),   QStringLiteral("BDCTALON_DE"),
                                        QStringLiteral("CTALONNIVEL1"),  QStringLiteral("BDTIPCTA_DE"),
                                        QStringLiteral("BDCODTPCC_PARA")};
    return c;
}

namespace {

// Both queries must select code, classification, name and alias in this order, because values are
// read by position. comFormula may be true only when a fifth column is selected; otherwise formula
// stays empty and Executa's formula test lets the target through.
std::vector<TDestinoVinculoDePara> VinculoAutomaticoDePara_le(Connection &c, const QString &sql, int plano,
                                                              bool comFormula)
{
    std::vector<TDestinoVinculoDePara> out;
    QSqlQuery q = Sql::query(c, sql, {plano});
    while (q.next()) {
        TDestinoVinculoDePara d;
        d.codigo = q.value(0).toInt();
        d.classificacao = q.value(1).toString();
        d.nome = q.value(2).toString();
        d.apelido = q.value(3).toString();
        if (comFormula)
            d.formula = q.value(4).toString();
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace

std::vector<TDestinoVinculoDePara> TVinculoAutomaticoDePara::LeContasPlano(Connection &c, int plano)
{
    // The order by code matters: CarregaDestinos keeps the first of equal keys, so the lowest code
    // wins. A null BDTIPCTA fails the "<> 0" test in SQL and leaves the account out.
    return VinculoAutomaticoDePara_le(c,
                                      QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, BDFORMULA "
                                                     "FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDTIPCTA <> 0 "
                                                     "ORDER BY BDCODTPLA"),
                                      plano, true);
}

std::vector<TDestinoVinculoDePara> TVinculoAutomaticoDePara::LeCentrosPlano(Connection &c, int plano)
{
    // Unlike the accounts query, a null BDTIPCTA counts as 1 here, so such a centre is kept.
    return VinculoAutomaticoDePara_le(c,
                                      QStringLiteral("SELECT BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA "
                                                     "FROM CENTROS_TPCC WHERE BDCODCENTRO = ? "
                                                     "AND COALESCE(BDTIPCTA, 1) <> 0 ORDER BY BDCODTPCC"),
                                      plano, false);
}

std::vector<TLinhaVinculoDePara> TVinculoAutomaticoDePara::LinhasDoDataSet(ClientDataSet &ds,
                                                                          const TCamposVinculoDePara &campos)
{
    std::vector<TLinhaVinculoDePara> out;
    if (!ds.Active())
        return out;
    // The loop moves the data set's own cursor, so the position is saved here and put back at the
    // end when it was a real record number.
    const int recNo = ds.GetRecNo();
    const bool temChave = ds.FindField(campos.chave).has_value();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        TLinhaVinculoDePara l;
        l.codigo = int(ds.FN(campos.codigo).AsInteger());
        l.nome = ds.FN(campos.nome).AsString();
        l.apelido = ds.FN(campos.apelido).AsString();
        l.classificacao = ds.FN(campos.classificacao).AsString();
        // The stored key; a row written without it gets it from the same
        // normaliser, so both sides always compare alike.
        l.chave = temChave ? ds.FN(campos.chave).AsString() : QString();
        if (l.chave.isEmpty())
            l.chave = ClassificacaoSemZeros(l.classificacao);
        const Field tipo = ds.FN(campos.tipo);
        // A null type becomes -1, which Executa skips like every type other than 1.
        l.tipo = tipo.IsNull() ? -1 : int(tipo.AsInteger());
        const Field destino = ds.FN(campos.destino);
        // A null target leaves destinoAtual as constructed, so it stays distinct from a stored
        // code.
        if (!destino.IsNull())
            l.destinoAtual = int(destino.AsInteger());
        out.push_back(std::move(l));
    }
    if (recNo > 0)
        ds.SetRecNo(recNo);
    return out;
}

QString TVinculoAutomaticoDePara::chaveNome(const QString &chave, const QString &texto)
{
    // A separator no classification or name holds.
    return chave + QChar(0x1F) + texto.trimmed().toUpper();
}

void TVinculoAutomaticoDePara::CarregaDestinos(const std::vector<TDestinoVinculoDePara> &destinos)
{
    // The maps hold positions in this copy, so the list and both maps must be replaced together.
    m_destinos = destinos;
    m_porNome.clear();
    m_porApelido.clear();
    m_porNome.reserve(qsizetype(m_destinos.size()));
    for (int i = 0; i < int(m_destinos.size()); ++i) {
        const TDestinoVinculoDePara &d = m_destinos[std::size_t(i)];
        const QString chave = ClassificacaoSemZeros(d.classificacao);
        // The first of equal keys wins: later ones never replace it.
        const QString porNome = chaveNome(chave, d.nome);
        if (!m_porNome.contains(porNome))
            m_porNome.insert(porNome, i);
        // A blank alias is not indexed, or every target without one would share an entry under its
        // key.
        if (d.apelido.trimmed().isEmpty())
            continue;
        const QString porApelido = chaveNome(chave, d.apelido);
        if (!m_porApelido.contains(porApelido))
            m_porApelido.insert(porApelido, i);
    }
}

// The name is tried first and the alias only when that fails; names are never compared with
// aliases, and the key must agree in both cases. The result points into m_destinos, so it is valid
// only until the next CarregaDestinos. Null means no match.
const TDestinoVinculoDePara *TVinculoAutomaticoDePara::Procura(const TLinhaVinculoDePara &linha) const
{
    auto it = m_porNome.constFind(chaveNome(linha.chave, linha.nome));
    if (it != m_porNome.cend())
        return &m_destinos[std::size_t(it.value())];
    if (linha.apelido.trimmed().isEmpty())
        return nullptr;
    it = m_porApelido.constFind(chaveNome(linha.chave, linha.apelido));
    return it != m_porApelido.cend() ? &m_destinos[std::size_t(it.value())] : nullptr;
}

TResultadoVinculoDePara TVinculoAutomaticoDePara::Executa(const std::vector<TLinhaVinculoDePara> &linhas,
                                                          const Pergunta &pergunta, const Vincula &vincula,
                                                          const Progresso &progresso) const
{
    TResultadoVinculoDePara r;
    // Only the two "all" answers are kept here. With three linked rows answered mrNo and then
    // mrYesToAll, the first keeps its link, the second is replaced, and the third is replaced
    // without a question.
    int resposta = mrNone; // the standing answer for linked rows, once "all" was chosen
    const int total = int(linhas.size());
    for (int i = 0; i < total; ++i) {
        if (progresso)
            progresso(i, total);
        const TLinhaVinculoDePara &linha = linhas[std::size_t(i)];
        // Counted before the filters, so skipped rows are included.
        ++r.examinadas;
        if (linha.tipo != 1)
            continue;
        const TDestinoVinculoDePara *destino = Procura(linha);
        // A target with a formula is never linked, even when it matches.
        if (!destino || !destino->formula.trimmed().isEmpty())
            continue;
        if (linha.destinoAtual) {
            int agora = resposta;
            if (agora != mrYesToAll && agora != mrNoToAll) {
                // Without a question callback, existing links are kept.
                agora = pergunta ? pergunta(TextoPergunta(linha)) : mrNo;
                if (agora == mrYesToAll || agora == mrNoToAll)
                    resposta = agora;
            }
            // Any answer but the two "yes" ones keeps the link, including a code the dialog's
            // buttons do not list.
            if (agora != mrYes && agora != mrYesToAll)
                continue;
        }
        // Called without a test, unlike the other two callbacks, so the caller must always supply
        // it.
        vincula(linha, destino->codigo);
        ++r.vinculadas;
    }
    // Closes the progress: two rows report 0, 1 and then 2 of 2, and an empty list reports just 0
    // of 0.
    if (progresso)
        progresso(total, total);
    return r;
}

QString TVinculoAutomaticoDePara::TextoPergunta(const TLinhaVinculoDePara &linha)
{
    return QStringLiteral("Foi encontrado uma preparação para a conta ") + QString::number(linha.codigo) +
           QStringLiteral(" - ") + linha.nome + QStringLiteral("\n\nQual ação deve ser tomada nesta situação?");
}

int TVinculoAutomaticoDePara::PerguntaPadrao(const QString &texto)
{
    // The button codes are the ones Executa tests, so this function can serve as its question
    // callback.
    return MessageDlgQZMBotoes(texto, mtConfirmation,
                               {{QStringLiteral("&Substituir a preparação"), mrYes},
                                {QStringLiteral("&Manter a preparação atual"), mrNo},
                                {QStringLiteral("S&ubstituir todas as preparações"), mrYesToAll},
                                {QStringLiteral("M&anter todas as preparações"), mrNoToAll}},
                               mrNo);
}

QString TVinculoAutomaticoDePara::TextoResultado(int vinculadas)
{
    if (vinculadas == 0)
        return QStringLiteral("Nenhuma conta foi preparada.");
    return QStringLiteral("Preparação automática realizada com sucesso! ") + QString::number(vinculadas) +
           QStringLiteral(" conta(s) preparada(s).");
}

} // namespace zorv
