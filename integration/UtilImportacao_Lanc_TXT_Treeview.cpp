/*
 * Carries reviewed entries from the import's datasets to the database. SetImportacao finds the
 * datasets and SetLancamentos registers them as groups of the base worker, which owns the sequence
 * of steps. ChavesLancamentos must run before Grava, because Grava posts the rows under the keys
 * left in FListaChavesImportacao; GetAntesFinalizarProcesso then relies on the groups Grava
 * registered to decide whether transactions are formed. Legenda stands apart from the import and
 * only reads, describing the current row for the screen.
 */
#include "integration/UtilImportacao_Lanc_TXT_Treeview.h"

#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/Sql.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/importacao/RevisaoLancamentos.h"

#include <map>
#include <memory>

namespace zorv {

TUtilImportacao_Lanc_TXT_Treeview::TUtilImportacao_Lanc_TXT_Treeview(QObject *owner)
    : TUtilImportacao_Padrao_Treeview(owner)
{
}

TUtilImportacao_Lanc_TXT_Treeview::~TUtilImportacao_Lanc_TXT_Treeview() = default;

IImportacaoRevisada *TUtilImportacao_Lanc_TXT_Treeview::ImportacaoRevisada() const
{
    // Null when the object does not offer this interface, and also once the import has been
    // destroyed, since m_importacao is a QPointer that clears itself.
    return dynamic_cast<IImportacaoRevisada *>(m_importacao.data());
}

void TUtilImportacao_Lanc_TXT_Treeview::SetImportacao(QObject *importacao)
{
    m_importacao = importacao;
    if (!importacao)
        return;
    if (IImportacaoRevisada *r = ImportacaoRevisada()) {
        // SetLancamentos is virtual, so a derived worker adds its own groups through this same
        // path.
        SetLancamentos(r->Lancamentos(), r->Rateios(), r->Participantes());
        return;
    }
    // The datasets are looked up by object name among all descendants. One that is not found comes
    // back null; without entries SetLancamentos does nothing, while splits and participants are
    // optional.
    SetLancamentos(importacao->findChild<ClientDataSet *>(C_GRUPO_LANCAMENTOS),
                   importacao->findChild<ClientDataSet *>(C_GRUPO_RATEIOS),
                   importacao->findChild<ClientDataSet *>(C_GRUPO_PARTICIPANTES));
}

void TUtilImportacao_Lanc_TXT_Treeview::SetLancamentos(ClientDataSet *lancamentos, ClientDataSet *rateios,
                                                       ClientDataSet *participantes)
{
    // The first rows given stay for the worker's life, as their group is registered only once. A
    // call without entries changes nothing, so a later call can still supply them.
    if (m_lancamentos || !lancamentos)
        return;
    m_lancamentos = lancamentos;
    m_rateios = rateios;
    m_participantes = participantes;
    AddGrupoExterno(C_GRUPO_LANCAMENTOS, lancamentos);
    if (rateios)
        AddDetalheChave(C_GRUPO_LANCAMENTOS, rateios, QStringLiteral("bdCHAVE"));
}

OpcoesGravacaoImportacao TUtilImportacao_Lanc_TXT_Treeview::OpcoesGravacao() const
{
    OpcoesGravacaoImportacao o;
    if (IImportacaoRevisada *r = ImportacaoRevisada())
        o = r->OpcoesGravacao();
    // Screen values win over the import's only when they are set: a company above 0 or a valid
    // date. The transaction flag further down has no such test and always comes from this worker.
    if (m_empresa > 0)
        o.empresa = m_empresa;
    if (m_dataInicial.isValid())
        o.dataInicial = m_dataInicial;
    if (m_dataFinal.isValid())
        o.dataFinal = m_dataFinal;
    o.transacaoAutomatica = m_transacaoAutomatica;
    return o;
}

void TUtilImportacao_Lanc_TXT_Treeview::ChavesLancamentos(Connection &c)
{
    if (!m_lancamentos)
        return;
    // An entry still in edit is posted so that its company is read from the finished row.
    if (m_lancamentos->State() == dsEdit || m_lancamentos->State() == dsInsert)
        m_lancamentos->Post();
    const int fEmpresa = m_lancamentos->FN("bdCODEMP").Index();
    std::map<int, int> porEmpresa;
    const int n = m_lancamentos->RecordCount();
    for (int r = 0; r < n; ++r) {
        int empresa = int(m_lancamentos->ValueAt(r, fEmpresa).toLongLong());
        // Rows without a company count for the screen's company. With companies 1, 1, 2 and 0 and
        // screen company 1, the counts are 3 for company 1 and 1 for company 2.
        ++porEmpresa[empresa > 0 ? empresa : m_empresa];
    }
    const bool variasEmpresas = porEmpresa.size() > 1;
    for (const auto &[empresa, linhas] : porEmpresa) {
        // Each company gets its own block, as many keys as it has rows, and only the first key
        // comes back. FlagChaveLancamento lets a derived worker change how the block is requested.
        const qint64 primeira = TContabilizacaoMGR::GetChaveLancamento(c, empresa, linhas, FlagChaveLancamento());
        // The company's code is passed along only when the rows span several companies; otherwise
        // 0 is passed.
        SetChaveServidor(m_lancamentos, QStringLiteral("BDCHAVE"), primeira, true, variasEmpresas ? empresa : 0, 0,
                         nullptr, QString());
    }
}

void TUtilImportacao_Lanc_TXT_Treeview::GetChaveServidor(Connection &c) { ChavesLancamentos(c); }

void TUtilImportacao_Lanc_TXT_Treeview::ConsisteDados(TInconsistencias_QZM &lista)
{
    if (!m_lancamentos)
        return;
    // Every code the file named and the review did not resolve yet.
    for (const QString &p : PendenciasImportacao(*m_lancamentos))
        lista.Add_Erro(p);
}

int TUtilImportacao_Lanc_TXT_Treeview::ParticipanteDaConta(int plano, int conta) const
{
    // No account means no lookup; an answer that cannot be read as a number also gives 0.
    if (conta <= 0)
        return 0;
    return TContasPlanosMGR::GetCampoConta(nullptr, plano, conta, QStringLiteral("BDPARTICIPANTE")).toInt();
}

// Builds each line with small lambdas that return an empty string when the row has nothing to
// show. It reads the entries' current row without moving or changing it, but does run queries on
// the connection.
LegendaRevisao TUtilImportacao_Lanc_TXT_Treeview::Legenda(Connection &c)
{
    LegendaRevisao l;
    if (!m_lancamentos || m_lancamentos->IsEmpty())
        return l;
    const ClientDataSet &ds = *m_lancamentos;
    auto inteiro = [&](const char *campo) { return ds.FN(campo).AsVariant().isNull() ? 0 : int(ds.FN(campo).AsInteger()); };
    const int plano = inteiro("bdcodplapadrao");
    int planoHistorico = inteiro("bdCODHIST");
    const int empresa = inteiro("bdCODEMP");
    // A row without a history plan uses the one registered for its company; without a company as
    // well it stays 0.
    if (planoHistorico == 0 && empresa > 0)
        planoHistorico = Sql::scalar(c, QStringLiteral("SELECT BDCODHIST FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}).toInt();
    const QDate data = ds.FN("bdDATA").AsDate();

    auto conta = [&](const QString &rotulo, int codigo, const char *arquivo) {
        if (codigo <= 0) {
            // What the file named, when the chart does not know it.
            const QString t = ds.FN(arquivo).AsString().trimmed();
            return t.isEmpty() ? QString() : rotulo + QStringLiteral("\"%1\" não encontrada").arg(t);
        }
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCTALON, BDAPECTA, BDNOMCTA FROM PLANOS_TPLA WHERE "
                                                "BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                                 {plano, codigo});
        // A code the chart does not hold is still shown, as the bare number.
        if (!q.next())
            return rotulo + QString::number(codigo);
        // The four texts go into one arg call, which replaces all markers in a single pass.
        // Chained calls could replace a "%2" that happened to be part of an account's name.
        return rotulo + QStringLiteral("%1 - %2 - %3 - %4")
                            .arg(QString::number(codigo), q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    };
    auto participante = [&](int tipo, const char *campoCodigo, const char *campoAlterado) {
        if (tipo <= 0 || ds.FN(campoCodigo).AsVariant().isNull())
            return QString();
        const qint64 codigo = ds.FN(campoCodigo).AsInteger();
        QString nome;
        // Flag 1 marks a provisional code that points to a row of the participants' dataset, so
        // the registered names must not be searched for it.
        if (inteiro(campoAlterado) == 1 && m_participantes) {
            // One the import creates: named by its own row.
            const QVariant n = m_participantes->Lookup(QStringLiteral("BDCODTER"), {codigo}, QStringLiteral("BDNOMETER"));
            nome = n.toString();
        } else {
            // The month becomes a number, March 2024 giving 202403; a row without a valid date
            // uses 999912 so that the latest name is preferred. The query puts references up to
            // that month first, newest first, and then later ones, oldest first. With references
            // 202301, 202401 and 202406, the month 202403 picks 202401; the month 202212 picks
            // 202301, the nearest later one.
            const int mes = data.isValid() ? data.year() * 100 + data.month() : 999912;
            QSqlQuery q = Sql::query(c,
                                     QStringLiteral("SELECT BDNOMETER FROM TTERCEIRO_REF WHERE BDCODTER = ? ORDER BY "
                                                    "CASE WHEN BDREFTER <= ? THEN 0 ELSE 1 END, "
                                                    "CASE WHEN BDREFTER <= ? THEN -BDREFTER ELSE BDREFTER END"),
                                     {codigo, mes, mes});
            // Only the first row matters, because of the ordering. A participant with no dated
            // names falls back to the one in the main register.
            if (q.next())
                nome = q.value(0).toString();
            else
                nome = Sql::scalar(c, QStringLiteral("SELECT BDNOMETER FROM TTERCEIRO WHERE BDCODTER = ?"), {codigo}).toString();
        }
        return QStringLiteral("Participante: %1 - %2").arg(codigo).arg(nome);
    };
    // Developments (QJF_EMP_TCADEMPREENDIMENTO) and real-estate units
    // (QJF_BASE_TCADUNIDIMOBILIARIA) have no register in this database: their
    // codes are shown as the row has them.
    auto codigo = [&](const QString &rotulo, const char *campo) {
        const int v = inteiro(campo);
        return v > 0 ? rotulo + QString::number(v) : QString();
    };

    l.debito = conta(QStringLiteral("Débito: "), inteiro("bdDEBITO"), "BDDEBITOARQ");
    l.credito = conta(QStringLiteral("Crédito: "), inteiro("bdCREDITO"), "BDCREDITOARQ");
    l.participanteDebito = participante(inteiro("bdTIPOTERD"), "bdCODTERCEIROD", "bdALTTERD");
    l.participanteCredito = participante(inteiro("bdTIPOTERC"), "bdCODTERCEIROC", "bdALTTERC");
    l.empreendimentoDebito = codigo(QStringLiteral("Empreendimento: "), "BDCODEMPREEACAOD");
    l.unidadeDebito = codigo(QStringLiteral("Unidade imobiliária: "), "BDCODUNIIMOBACAOD");
    l.empreendimentoCredito = codigo(QStringLiteral("Empreendimento: "), "BDCODEMPREEACAOC");
    l.unidadeCredito = codigo(QStringLiteral("Unidade imobiliária: "), "BDCODUNIIMOBACAOC");
    const int historico = inteiro("bdCODTPHI");
    if (historico > 0) {
        // A history code is looked up together with its plan, so the fallback for planoHistorico
        // above decides which name appears.
        const QString nome = Sql::scalar(c, QStringLiteral("SELECT BDNOME FROM HIST_TPHI WHERE BDCODHIST = ? AND BDCODTPHI = ?"),
                                         {planoHistorico, historico})
                                 .toString();
        l.historico = QStringLiteral("Histórico: %1 - %2").arg(historico).arg(nome);
    }
    return l;
}

void TUtilImportacao_Lanc_TXT_Treeview::Grava(Connection &c)
{
    // Cleared before anything else, so Resultado() does not show the previous import's figures if
    // this one stops early.
    m_resultado = {};
    if (!m_lancamentos)
        return;
    // Turns the key list into a lookup from each row's provisional number to its server key, which
    // is the form the posting options take.
    QHash<qint64, qint64> chaves;
    for (const auto &[seq, chave] : FListaChavesImportacao.value(C_GRUPO_LANCAMENTOS))
        chaves.insert(seq, chave);
    QHash<qint64, qint64> participantes;
    for (const auto &[seq, chave] : FListaChavesImportacao.value(C_GRUPO_PARTICIPANTES))
        participantes.insert(seq, chave);
    OpcoesGravacaoImportacao o = OpcoesGravacao();
    // The transactions are this worker's last step.
    o.transacaoAutomatica = false;
    // The options hold only the addresses of these local tables, which must therefore outlive the
    // posting call below.
    o.chavesLancamentos = &chaves;
    // The participant table is passed only when a key step filled it; otherwise the options keep
    // what they already had.
    if (!participantes.isEmpty())
        o.chavesParticipantes = &participantes;
    m_resultado = GravaImportacaoLancamentos(c, *m_lancamentos, m_rateios, m_participantes, o);
    // GetAntesFinalizarProcesso goes through the registered groups, so the entries must be
    // registered here for their transactions to be formed.
    RegistraGrupoImportado(C_GRUPO_LANCAMENTOS, 0, m_resultado.lancamentos);
    if (m_participantes)
        RegistraGrupoImportado(C_GRUPO_PARTICIPANTES, 0, m_resultado.participantes);
}

void TUtilImportacao_Lanc_TXT_Treeview::GetAntesFinalizarProcesso(Connection &c)
{
    // Reset ahead of the early return, so a run without the flag reports 0 transactions instead of
    // the last run's total.
    m_transacoes = 0;
    if (!m_transacaoAutomatica || !m_lancamentos)
        return;
    std::unique_ptr<TZORV_EMPRESAS_TVINCTRANSACAOMGR> vinculo;
    for (const GrupoImportado &g : GruposImportados()) {
        // Equal values before and after mean the group stored nothing, so there is nothing to
        // group into transactions.
        if (g.grupo.compare(C_GRUPO_LANCAMENTOS, Qt::CaseInsensitive) != 0 || g.antes == g.depois)
            continue;
        // Created only once a group needs it. It has no owner object, so the unique_ptr alone
        // frees it, and it works on the import's own connection so that its changes belong to the
        // same transaction.
        if (!vinculo) {
            vinculo.reset(TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(nullptr, true));
            vinculo->SetConnection(&c);
        }
        // The period asked on the screen; without one, the rows' own.
        const int fEmpresa = m_lancamentos->FN("bdCODEMP").Index();
        const int fData = m_lancamentos->FN("bdDATA").Index();
        std::map<int, std::pair<QDate, QDate>> periodos;
        const int n = m_lancamentos->RecordCount();
        for (int r = 0; r < n; ++r) {
            int empresa = int(m_lancamentos->ValueAt(r, fEmpresa).toLongLong());
            // The same fallback as in ChavesLancamentos, so a row counts for the same company in
            // both steps.
            if (empresa <= 0)
                empresa = m_empresa;
            const QDate d = m_lancamentos->ValueAt(r, fData).toDate();
            // The first row of a company sets both ends of its period and later rows widen it:
            // dates 5, 2 and 9 March give 2 to 9 March.
            auto [it, novo] = periodos.try_emplace(empresa, d, d);
            if (!novo) {
                it->second.first = std::min(it->second.first, d);
                it->second.second = std::max(it->second.second, d);
            }
        }
        for (const auto &[empresa, p] : periodos) {
            // Each end is chosen separately: with only a start date on the screen, the period runs
            // from that date to the company's last row.
            const QDate ini = m_dataInicial.isValid() ? m_dataInicial : p.first;
            const QDate fim = m_dataFinal.isValid() ? m_dataFinal : p.second;
            // The total adds up over all companies and is what TransacoesGeradas() returns.
            m_transacoes += vinculo->GerarTransacoes(parent(), empresa, ini, fim, 0, false, true, false, nullptr, 0);
        }
    }
}

} // namespace zorv
