// The alteration stamp of entries whose satellite rows (rural-producer data
// and the like) a bulk process changed: the entry itself keeps its fields,
// but it is marked as altered, and a closed period refuses the change.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/Carimbo.h"
#include "platform/accounting/PermissoesUsuario.h"
#include "platform/accounting/TLancamentoMGR_Leitura.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"

#include <algorithm>
#include <map>
#include <set>

namespace zorv {

namespace carimbo_detail {

// Marks a list of entries as altered by the current user, all of them or none. The keys are
// grouped by company, the stored rows are read, and their dates, accounts and participants are
// gathered into one of these records per company and month. Each record then becomes one period
// check, and the stamping starts only after every check has passed. Reading, checks, updates and
// log share one transaction, committed at the very end.
struct MesCarimbo {
    QDate inicio, fim;
    std::set<int> contas, participantes;
};

} // namespace carimbo_detail

// Returns the number of distinct entries stamped, 0 for an empty list. A missing permission, an
// entry gone or no longer fit for a batch, or a refused period throws before the first update.
int TLancamentoMGR::CarimbarAlteracao(const std::vector<std::pair<int, qint64>> &chaves,
                                      const OpcoesAlteracaoLote &opcoes)
{
    if (chaves.empty())
        return 0;
    Connection &c = GetConnection();
    if (!(PermissoesUsuario::Permissoes(c, TelaPermissaoLote(), hostGlobals().WP_CODIGOUSUARIO) & pmAlterar))
        throw ELancamento(QStringLiteral("Você não tem permissão para alterar lançamentos."));

    std::map<int, std::vector<qint64>> porEmpresa;
    for (const auto &[empresa, chave] : chaves)
        porEmpresa[empresa].push_back(chave);
    // A key listed twice is stamped and counted once. The sorted order also serves the log, which
    // takes the first and last key as the extremes.
    for (auto &[empresa, lista] : porEmpresa) {
        std::sort(lista.begin(), lista.end());
        lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
    }

    Transaction tx(c);
    std::map<std::pair<int, int>, carimbo_detail::MesCarimbo> meses;
    for (const auto &[empresa, lista] : porEmpresa) {
        const auto lidas = detail::lerLinhasPorChaves(c, empresa, lista);
        for (qint64 chave : lista) {
            const auto it = lidas.find(chave);
            if (it == lidas.end() ||
                MotivoForaDoLote(it->second.tipo, it->second.extemporaneo, it->second.ladoFilial) != ForaDoLote::Nenhum)
                throw ELancamento(QStringLiteral("O lançamento %1 da empresa %2 foi alterado ou excluído por outro "
                                                 "usuário; atualize a consulta e repita a operação.")
                                      .arg(chave)
                                      .arg(empresa));
            const ImagemLancamento &l = it->second.img;
            // Entries under the same key widen one span: dates of 3 and 20 March leave inicio on
            // the 3rd and fim on the 20th, so they cost a single check.
            carimbo_detail::MesCarimbo &m = meses[{empresa, anoMes(l.data)}];
            if (!m.inicio.isValid() || l.data < m.inicio)
                m.inicio = l.data;
            if (!m.fim.isValid() || l.data > m.fim)
                m.fim = l.data;
            // A zero account or participant means that side has none, so it is kept out of the
            // check.
            for (int conta : {l.debito, l.credito})
                if (conta)
                    m.contas.insert(conta);
            for (int t : {l.terceiroDebito, l.terceiroCredito})
                if (t)
                    m.participantes.insert(t);
        }
    }
    for (const auto &[k, m] : meses) {
        VerificacaoPeriodo v;
        v.empresa = k.first;
        v.dataInicial = m.inicio;
        v.dataFinal = m.fim;
        for (int conta : m.contas)
            v.contas << conta;
        for (int t : m.participantes)
            v.participantes << t;
        const QString erro = verificaPeriodo(c, v);
        if (!erro.isEmpty())
            throw ELancamento(erro);
    }

    QString sql = QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET ");
    // The optional column comes first in the text, so its value must also be the first one bound
    // in the loop below.
    if (opcoes.tipoLancamento > 0)
        sql += QStringLiteral("BDTIPOLAN = ?, ");
    sql += QStringLiteral("BDCODUSUALTERACAO = ?, BDDATALANALT = ?, BDHORALANALT = ? WHERE BDCODEMP = ? AND BDCHAVE = ?");
    Sql::Statement update(c, sql);
    // Taken once, so the whole batch carries the same user, date and time.
    const Carimbo ca = Carimbo::agora();
    const QVariant usuario = ca.usuario > 0 ? QVariant(ca.usuario) : QVariant();
    int feitos = 0;
    QVariantList v;
    for (const auto &[empresa, lista] : porEmpresa) {
        for (qint64 chave : lista) {
            v.clear();
            if (opcoes.tipoLancamento > 0)
                v << opcoes.tipoLancamento;
            v << usuario << ca.data << ca.hora << empresa << chave;
            update.exec(v);
            ++feitos;
        }
        if (opcoes.progresso)
            opcoes.progresso(feitos, int(chaves.size()));
    }

    if (opcoes.registrarLog) {
        for (const auto &[empresa, lista] : porEmpresa) {
            QStringList linhas;
            if (!opcoes.processo.isEmpty())
                linhas << QStringLiteral("Processo: %1").arg(opcoes.processo);
            linhas << QStringLiteral("Lançamentos alterados: %1").arg(lista.size());
            // These are the lowest and highest keys, not a promise that every key between them was
            // altered.
            linhas << QStringLiteral("Chaves: %1 a %2").arg(lista.front()).arg(lista.back());
            Logger(c).log(TAcaoLog::Alteracao, Tabela(), empresa, linhas);
        }
    }
    tx.commit();
    return feitos;
}

} // namespace zorv
