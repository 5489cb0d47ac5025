/*
 * Checks that the debits and credits of the entries to be imported match for each company and
 * date. One pass over the rows builds both totals per key, and a second over the totals writes a
 * line for each pair that differs. The result is true when a difference was found and shown to the
 * user, so true means the import must stop.
 */
#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/db/ClientDataSet.h"
#include "platform/rtl/Currency.h"
#include "platform/services/Dialogs.h"

#include <map>

namespace zorv {

bool TContasPlanosMGR::getDiferencaDebitoCredito(QObject *owner, ClientDataSet &lancamentos, int opcao, int, int, int,
                                                 int)
{
    Q_UNUSED(owner);
    Q_UNUSED(opcao);
    // Posts a row still being edited, so that its values count in the totals.
    if (lancamentos.State() == dsEdit || lancamentos.State() == dsInsert)
        lancamentos.Post();
    const int fEmpresa = lancamentos.FN("bdCODEMP").Index();
    const int fData = lancamentos.FN("bdDATA").Index();
    const int fDebito = lancamentos.FN("bdDEBITO").Index();
    const int fCredito = lancamentos.FN("bdCREDITO").Index();
    const int fValor = lancamentos.FN("bdVALOR").Index();
    // A side counts when the row has its account or still names one the
    // review has to resolve: the balance is the file's, not the review's.
    const int fDebitoArq = lancamentos.FieldIndex(u"BDDEBITOARQ");
    const int fCreditoArq = lancamentos.FieldIndex(u"BDCREDITOARQ");
    // A null or zero account does not count by itself; the text column is then consulted, if the
    // dataset has it, and blank text does not count.
    auto temLado = [&](int r, int conta, int arquivo) {
        const QVariant v = lancamentos.ValueAt(r, conta);
        if (!v.isNull() && v.toLongLong() != 0)
            return true;
        return arquivo >= 0 && !lancamentos.ValueAt(r, arquivo).toString().trimmed().isEmpty();
    };

    // Ordered by company and then date, which also sets the order of the message lines.
    std::map<std::pair<qint64, QDate>, std::pair<Currency, Currency>> totais;
    const int n = lancamentos.RecordCount();
    for (int r = 0; r < n; ++r) {
        const Currency valor = lancamentos.ValueAt(r, fValor).value<Currency>();
        auto &[debito, credito] = totais[{lancamentos.ValueAt(r, fEmpresa).toLongLong(), lancamentos.ValueAt(r, fData).toDate()}];
        if (temLado(r, fDebito, fDebitoArq))
            debito += valor;
        if (temLado(r, fCredito, fCreditoArq))
            credito += valor;
    }

    QStringList linhas;
    bool variasEmpresas = false;
    // With the keys sorted by company, the first and last differ exactly when there is more than
    // one company.
    if (!totais.empty())
        variasEmpresas = totais.begin()->first.first != totais.rbegin()->first.first;
    for (const auto &[chave, t] : totais) {
        if (t.first == t.second)
            continue;
        // Debits of 150 against credits of 120 show a difference of 30; a negative difference
        // means the credits are larger.
        QString linha = QStringLiteral("%1 - Débito: %2 - Crédito: %3 - Diferença: %4")
                            .arg(chave.second.toString(QStringLiteral("dd/MM/yyyy")), t.first.toString(), t.second.toString(),
                                 (t.first - t.second).toString());
        if (variasEmpresas)
            linha = QStringLiteral("Empresa %1 - ").arg(chave.first) + linha;
        linhas << linha;
    }
    if (linhas.isEmpty())
        return false;
    DlgWarOk(QStringLiteral("Os débitos e os créditos da importação não conferem nas datas abaixo; a importação não "
                            "será realizada.\n\n") +
             linhas.join(QLatin1Char('\n')));
    return true;
}

} // namespace zorv
