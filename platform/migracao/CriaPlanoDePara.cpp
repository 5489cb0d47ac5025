/*
 * Copies the source accounts of a chart mapping into an empty target chart and returns how many
 * were created. Cria loads the rows through TConsultaVinculoDePara::SQLConsulta, checks them all
 * in memory, then inserts them in classification order, filling in groups that are missing. The
 * emptiness check, the inserts and the audit record share one transaction, which is committed
 * last. Progress is reported through an optional callback.
 */
#include "platform/migracao/CriaPlanoDePara.h"

#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/migracao/ConsultaVinculoDePara.h"
#include "platform/rtl/Excecao.h"

#include <optional>
#include <vector>

namespace zorv {

namespace {

// One source row held in memory between checking and writing. The texts are already trimmed; the
// QVariant fields stay raw because a null in them is replaced by a default or a derived value at
// insert time.
struct CriaPlanoDePara_Conta {
    int codigo = 0;
    QString classificacao, nome, apelido;
    QVariant tipo, relatorio, grupo, participante;
};

// Refuses a text longer than its column, naming the account and both lengths. A text of exactly
// maximo characters passes.
void CriaPlanoDePara_cabe(const CriaPlanoDePara_Conta &c, const QString &campo, const QString &texto, int maximo)
{
    if (texto.size() > maximo)
        throw EZorvanta(QStringLiteral("Conta %1 - %2: o campo \"%3\" tem %4 caracteres e o plano de contas aceita "
                                       "no máximo %5. Nenhuma conta foi importada.")
                            .arg(QString::number(c.codigo), c.nome, campo, QString::number(texto.size()),
                                 QString::number(maximo)));
}

} // namespace

QString TCriaPlanoDePara::TextoPerguntaGrupo()
{
    return QStringLiteral(
        "Grupo não informado\n\n"
        "^Esta é uma informação que não existe no Prismo Zorvanta porém é um item obrigatório no sistema "
        "Nexil/Novo prismo, sendo assim a definição será feita automaticamente com base no primeiro dígito da "
        "classificação:\n\n"
        "^Classificação começando com 1: Ativo\n"
        "^Classificação começando com 2: Passivo\n"
        "^Classificação começando com 3: Receitas\n"
        "^Classificação começando com 4: Despesas\n"
        "^Classificação começando com 5: Receitas\n"
        "^Demais: Outros\n"
        "\n"
        "^Deseja continuar?\n");
}

int TCriaPlanoDePara::Cria(Connection &c, int plano, int preparacao,
                           const std::function<void(int, int)> &progresso)
{
    const TDescricaoVinculoDePara &d = TDescricaoVinculoDePara::PlanoContas();
    // The transaction opens before the emptiness check, so that the check and the inserts belong
    // to the same unit of work.
    Transaction tx(c);
    if (!TConsultaVinculoDePara::PlanoVazio(c, d, plano))
        throw EZorvanta(QStringLiteral("O plano de contas %1 já tem contas: as contas só são importadas para um "
                                       "plano vazio.")
                            .arg(plano));
    std::vector<CriaPlanoDePara_Conta> contas;
    {
        // Node "0" by classification with the quick filter off means every row of the preparation,
        // linked or not. The surrounding block ends the query before the inserts start.
        const auto [sql, params] = TConsultaVinculoDePara::SQLConsulta(d, plano, preparacao, QStringLiteral("0"),
                                                                       true, false);
        QSqlQuery q = Sql::query(c, sql, params);
        while (q.next()) {
            CriaPlanoDePara_Conta a;
            a.codigo = q.value(QStringLiteral("BDCODTPLADE")).toInt();
            a.classificacao = q.value(QStringLiteral("BDCTALONDE")).toString().trimmed();
            a.nome = q.value(QStringLiteral("BDNOMCTADE")).toString().trimmed();
            a.apelido = q.value(QStringLiteral("BDAPECTADE")).toString().trimmed();
            a.tipo = q.value(QStringLiteral("BDTIPCTADE"));
            a.relatorio = q.value(QStringLiteral("BDRELCTADE"));
            a.grupo = q.value(QStringLiteral("BDGRUPOCTADE"));
            a.participante = q.value(QStringLiteral("BDPARTICIPANTEDE"));
            contas.push_back(std::move(a));
        }
    }
    // Every row checked before the first write.
    for (const CriaPlanoDePara_Conta &a : contas) {
        if (a.classificacao.isEmpty())
            throw EZorvanta(QStringLiteral("Conta %1 - %2: sem classificação. Nenhuma conta foi importada.")
                                .arg(QString::number(a.codigo), a.nome));
        CriaPlanoDePara_cabe(a, QStringLiteral("Classificação"), a.classificacao, 40);
        CriaPlanoDePara_cabe(a, QStringLiteral("Nome da conta"), a.nome, 150);
        CriaPlanoDePara_cabe(a, QStringLiteral("Apelido"), a.apelido, 30);
    }

    const int total = int(contas.size());
    // No classification made of digits starts with "-1", so the first row that needs a group sets
    // its own top.
    QString topo = QStringLiteral("-1");
    int feitas = 0;
    for (const CriaPlanoDePara_Conta &a : contas) {
        if (progresso)
            progresso(feitas, total);
        QVariant grupo = a.grupo;
        if (grupo.isNull()) {
            // Rows arrive in classification order, so a row that starts with the current top
            // belongs under it. With "1", "1.01" and "2", the top stays "1" for the first two and
            // then changes to "2", giving groups 0, 0 and 1. Rows that bring their own group do
            // not move the top.
            if (!a.classificacao.startsWith(topo, Qt::CaseInsensitive))
                topo = a.classificacao;
            grupo = TConsultaVinculoDePara::GrupoConta(topo);
        }
        // A missing report counts as 0. A value other than 0 or 1 is stored as null by the insert
        // below.
        const int relatorio = a.relatorio.isNull() ? 0 : a.relatorio.toInt();
        // The code is copied unchanged, an empty alias is stored as null, a missing kind becomes 1
        // and a missing participant flag 0. The level is computed from the classification, so
        // "1.01" is stored with level 2.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                 "BDTIPCTA, BDRELCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {plano, a.codigo, a.classificacao, a.nome,
                   a.apelido.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(a.apelido),
                   a.tipo.isNull() ? QVariant(1) : a.tipo,
                   (relatorio == 0 || relatorio == 1) ? QVariant(relatorio) : QVariant(QMetaType(QMetaType::Int)),
                   grupo, TConsultaVinculoDePara::NivelClassificacao(a.classificacao),
                   a.participante.isNull() ? QVariant(0) : a.participante});
        ++feitas;
    }
    TLogEvent log(TAcaoLog::Importacao, QStringLiteral("PLANOS_TPLA"), 0);
    log.Add(QStringLiteral("Importação das contas do de/para"));
    log.Add(QStringLiteral("Plano de contas: ") + QString::number(plano));
    log.Add(QStringLiteral("Preparação: ") + QString::number(preparacao));
    log.Add(QStringLiteral("Contas importadas: ") + QString::number(feitas));
    // The audit record goes through the same connection before the commit, so it is kept only
    // together with the accounts.
    log.Gravar(c);
    tx.commit();
    // The loop reports the count before each row, so the full count is only announced here, after
    // the commit.
    if (progresso)
        progresso(total, total);
    return feitas;
}

} // namespace zorv
